#pragma once

#include <QString>
#include <QtGlobal>

namespace tavistra {

// A report number: the prefix followed by the counter with at least six digits ("RPT000042").
QString formatReportNumber(const QString& prefix, qint64 counter);

// The number a new report gets: the prefix followed by the last report number plus one.
QString nextReportNumber(const QString& prefix, qint32 lastReportNo);

// The report number of the master templates while they are open for editing.
QString masterTemplatesReportNo();

} // namespace tavistra
