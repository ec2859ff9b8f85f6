#pragma once

#include <QString>

namespace tavistra {

class Prompter;
class ReportSession;

// What the program does when the main window closes, after the window has written its field being
// edited: the save step of the open report (asking unless AutoSave is on), the report counter into the
// preferences with config.dat written, and the disc staging folder emptied. Closing is never refused:
// a step that fails is shown as an error and the next one still runs. Returns false when one failed.
// The window's persisted values are saved afterwards by its WinRestoreHook.
bool runExitSteps(ReportSession& session, const QString& stagingFolder, Prompter& prompter);

} // namespace tavistra
