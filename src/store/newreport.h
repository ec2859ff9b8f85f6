#pragma once

// Making a new report from the master templates: the setup record's checks, loading the templates,
// and filling the general document from an index record.

#include "store/inspections.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace tavistra {

class ReportDocuments;
class XmlDocument;

// ---- dates and times as the user writes them ------------------------------------------------------

// The user's short date and time formats (QLocale()).
QString userDateText(const QDate& date);
QString userTimeText(const QTime& time);
// Reads the user's short or long date format (two-digit years as readDateText reads them).
std::optional<QDate> readUserDate(const QString& text);
// Reads the user's short or long time format; nullopt when the text is not a time.
std::optional<QTime> readUserTime(const QString& text);
// The end time proposed for an inspection: its start plus 2 hours 30 minutes, the day dropped.
// Throws Error("'<text>' is not a valid time") when the start cannot be read.
QString inspectionEndTime(const QString& inspectTime);

// ---- the setup record ------------------------------------------------------------------------------

// Caption of the setup dialog's messages.
QString recordSetupCaption();
// The messages of the setup dialog's Finish, in their fixed order, one per missing field:
// "First name cannot be an empty value (blank)." ... Empty means no characters at all; a blank passes.
// `dateSet` / `timeSet` say whether the date and time pickers hold a value.
QStringList setupRecordProblems(const TInspections::TItem& record, bool dateSet, bool timeSet);
// Blanks and control characters cut from both ends.
QString trimSetupText(const QString& text);
// What Finish does to the record it takes: every text trimmed, the completed flag and the spare fields
// cleared.
void finishSetupRecord(TInspections::TItem& record);

// ---- master templates and the general document ------------------------------------------------------

// "generichouse.bmp", the house photo of a new report, taken from the images folder.
QString defaultHousePhoto();

// Loads the eleven master templates of the templates folder and writes `reportNo` into the `reportno`
// attribute of the ten documents other than the general one. Throws Error "Master template directory
// could not be found." when the folder is missing, or the loader's error for a file.
void loadMasterTemplates(ReportDocuments& documents, const QString& templatesFolder, const QString& reportNo);

struct GeneralFill {
    bool useMetric = true;  // the preference UseMetric: Celcius "Yes", Fahrenheit "No"
    bool newReport = false; // also sets the house photo and the overall rating of a new report
};

// Writes the record's fields into the general document (StartTime and EndTime only when empty).
void fillGeneralFromRecord(XmlDocument& general, const TInspections::TItem& record, const GeneralFill& fill);
// The same with the first index record of that report number; throws Error
// "Could not find inspection record to update." when there is none.
void fillGeneralFromIndex(XmlDocument& general, const TInspections& index, const QString& reportNo,
                          const GeneralFill& fill);

// The report's Images folder, made with its parents when missing; Error "Could not create image
// directory: " + path when it cannot be made.
QString ensureImagesFolder(const QString& reportFolder);

// Makes the report's Images folder (Error "Could not create image directory: " + path) and copies the
// default house photo into it from the images folder unless it is already there.
void prepareHousePhoto(const QString& reportFolder, const QString& imagesFolder);

} // namespace tavistra
