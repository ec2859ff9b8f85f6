#include "store/reportnumber.h"

namespace tavistra {

QString formatReportNumber(const QString& prefix, qint64 counter) {
    // The prefix is the user's text: it is never part of the format.
    return prefix + QString::asprintf("%.6lld", static_cast<long long>(counter));
}

QString nextReportNumber(const QString& prefix, qint32 lastReportNo) {
    return formatReportNumber(prefix, qint64(lastReportNo) + 1);
}

QString masterTemplatesReportNo() {
    return QStringLiteral("Master Templates");
}

} // namespace tavistra
