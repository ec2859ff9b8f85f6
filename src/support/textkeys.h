#pragma once

// What phone and zip fields accept from the keyboard.

#include <QChar>

namespace tavistra {

// Phone fields take only the blank, "(", ")", "-", "." and the digits.
bool isPhoneKey(QChar typed);
// Number fields take only the digits and ".".
bool isNumberKey(QChar typed);
// Zip fields turn typed letters a to z into capitals; everything else passes unchanged.
QChar zipKey(QChar typed);

} // namespace tavistra
