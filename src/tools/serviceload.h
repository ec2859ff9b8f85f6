#pragma once

// The electrical load of a house in amperes, to judge whether its service is large enough.

#include <QString>

namespace tavistra {

// The calculator's inputs as typed: square footage and the number of additional stoves are whole
// numbers, the special loads amperes.
struct ServiceLoadInputs {
    QString squareFootage = QStringLiteral("1000");
    bool stove = false;
    bool dryer = false;
    bool waterHeater = false;
    QString additionalStoves = QStringLiteral("0");
    QString sauna = QStringLiteral("0");
    QString furnace = QStringLiteral("0");
    QString baseboard = QStringLiteral("0");
    QString air = QStringLiteral("0");
    QString kiln = QStringLiteral("0");
    QString other = QStringLiteral("0");
};

// Watts of the floor area: 5000 for the first 1000 square feet (or less) and 1000 for each further
// 1000 square feet or part of it.
double basicLoadWatts(qint64 squareFeet);

// The total in amperes. Throws Error ("'1.5' is not a valid integer value") when the square footage
// or the stove count is not a whole number; a special load that is not a number counts as 0.
double serviceLoadAmps(const ServiceLoadInputs& inputs);

// "Total of house load is 20.8 amps."
QString serviceLoadMessage(double amps);

} // namespace tavistra
