/*
 * Passes the arguments after the program name to `run` and returns its exit code.
 */
#include "updater/updater.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return tavistra::updater::run(QCoreApplication::arguments().mid(1));
}
