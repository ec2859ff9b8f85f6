#pragma once

// The ways the staged report reaches a disc, as chosen in the preferences ("BurnApp"), and the
// "CD/DVD Burner" command.

#include <QString>
#include <QStringList>

namespace tavistra {

class Desktop;
class Prompter;

enum BurnerChoice : int {
    kBurnerNotChosen = -1, // first start: becomes kBuiltInBurning
    kBuiltInBurning = 0,   // xorriso: a blank disc in a recorder, else an ISO image
    kBurningProgram = 1,   // the installed disc burning program
    kThirdPartyUtility = 2 // the file manager on the staging folder, then "BurnAppPath"
};

inline const QString kCdDvdBurnerCaption = QStringLiteral("CD/DVD Burner");
inline const QString kBurnerNotFound = QStringLiteral("Cannot find the CD/DVD burner.  ");

// The stored choice as the program uses it: a first start's -1 becomes the built-in burning.
int effectiveBurnerChoice(int stored);

// The first installed disc burning program (brasero, then k3b) on the PATH, empty when none.
QString findDiscBurningProgram(const QStringList& candidates = {QStringLiteral("brasero"),
                                                                QStringLiteral("k3b")});

// "CD/DVD Burner": starts the disc burning program on its own, or says it cannot find one.
void startCdDvdBurner(Desktop& desktop, Prompter& prompter,
                      const QString& program = findDiscBurningProgram());

// Choices 1 and 2 after a preparation. Choice 1 opens a data project of the staging folder's entries
// in the disc burning program; choice 2 opens the file manager on the staging folder and starts the
// program named by "BurnAppPath" when that is an existing file. Other choices start nothing here.
void startOutsideBurner(int choice, const QString& stagingFolder, const QString& burnAppPath,
                        Desktop& desktop, Prompter& prompter,
                        const QString& program = findDiscBurningProgram());

} // namespace tavistra
