/*
 * Adds up the electrical load of a house from the typed inputs. Floor area and standard appliances
 * are summed in watts and divided by the voltage once; the special loads are already amperes and
 * are added after that.
 */
#include "tools/serviceload.h"

#include "support/error.h"

#include <QLocale>

namespace tavistra {

namespace {

constexpr double kVolts = 240.0;
constexpr double kStoveWatts = 6000.0;
constexpr double kDryerWatts = 1000.0;
constexpr double kWaterHeaterWatts = 750.0;
constexpr double kAdditionalStoveWatts = 1500.0;

// Surrounding blanks are accepted, but an empty text throws, and the error quotes the text as it
// was typed.
qint64 wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 value = QLocale::c().toLongLong(text.trimmed(), &ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

// The fields take only digits and ".", so the C locale's decimal point is the one typed.
double amperes(const QString& text) {
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? value : 0.0;
}

} // namespace

// For 2500 square feet, 1500 lie beyond the first 1000: one full step and one begun step give 5000
// + 1000 + 1000 = 7000 watts.
double basicLoadWatts(qint64 squareFeet) {
    double watts = 5000.0;
    if (squareFeet >= 1000) {
        const qint64 beyond = squareFeet - 1000;
        watts += static_cast<double>(beyond / 1000) * 1000.0;
        if (beyond % 1000 != 0)
            watts += 1000.0;
    }
    return watts;
}

double serviceLoadAmps(const ServiceLoadInputs& inputs) {
    double watts = basicLoadWatts(wholeNumber(inputs.squareFootage));
    if (inputs.stove)
        watts += kStoveWatts;
    if (inputs.dryer)
        watts += kDryerWatts;
    if (inputs.waterHeater)
        watts += kWaterHeaterWatts;
    watts += static_cast<double>(wholeNumber(inputs.additionalStoves)) * kAdditionalStoveWatts;
    // The default inputs give 5000 / 240, about 20.8 amperes.
    double amps = watts / kVolts;
    for (const QString* special :
         {&inputs.sauna, &inputs.furnace, &inputs.baseboard, &inputs.air, &inputs.kiln, &inputs.other})
        amps += amperes(*special);
    return amps;
}

QString serviceLoadMessage(double amps) {
    return QString::asprintf("Total of house load is %.1f amps.", amps);
}

} // namespace tavistra
