/*
 * Compares single UTF-16 units with plain ASCII ranges, so digits of other scripts are not
 * accepted and accented letters are not turned into capitals.
 */
#include "support/textkeys.h"

namespace tavistra {

bool isPhoneKey(QChar typed) {
    const char16_t c = typed.unicode();
    return c == u' ' || c == u'(' || c == u')' || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9');
}

bool isNumberKey(QChar typed) {
    const char16_t c = typed.unicode();
    return c == u'.' || (c >= u'0' && c <= u'9');
}

QChar zipKey(QChar typed) {
    const char16_t c = typed.unicode();
    return c >= u'a' && c <= u'z' ? QChar(char16_t(c - u'a' + u'A')) : typed;
}

} // namespace tavistra
