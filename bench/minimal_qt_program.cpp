// The peer of `tavistra-cli --version` in bench/run.sh: the least a Qt Core program does before its
// first line of output, built with the same flags as tavistra-cli.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::puts("Minimal Qt Core program");
    return 0;
}
