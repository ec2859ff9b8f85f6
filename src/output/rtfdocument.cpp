#include "output/rtfdocument.h"

#include "output/textescape.h"

#include <array>

namespace tavistra {

QString rtfStyleCodes(int style) {
    static const std::array<QString, 8> codes = {
        QString(),
        QStringLiteral("\\b "),
        QStringLiteral("\\i "),
        QStringLiteral("\\b\\i "),
        QStringLiteral("\\ul "),
        QStringLiteral("\\b\\ul "),
        QStringLiteral("\\i\\ul "),
        QStringLiteral("\\b\\i\\ul "),
    };
    return style >= 0 && style < 8 ? codes[static_cast<size_t>(style)] : QString();
}

QString rtfBlock(const QString& text, const QString& marker) {
    return convertLineBreaks(rtfText(text), marker);
}

QString rtfPictureField(const QString& fileName) {
    return QStringLiteral(
               "{\\field\\fldpriv\\flddirty {\\*\\fldinst INCLUDEPICTURE \"images/%1\"  \\\\* mergeformat "
               "\\\\d }}")
        .arg(rtfFieldArgument(fileName));
}

QString rtfHyperlinkField(const QString& url, const QString& format, const QString& content) {
    return QStringLiteral("{\\field{\\*\\fldinst { HYPERLINK \"%1\" }}{\\fldrslt{{%2 %3}}}}")
        .arg(rtfFieldArgument(url), format, content);
}

void RtfDocument::addIndexLine(const QString& name, int page) {
    insertAtIndex(
        QStringLiteral("\\plain \\f3\\fs22 %1 \\tab %2\\par").arg(rtfText(name), QString::number(page)));
}

void RtfDocument::insertAtIndex(const QString& line) {
    if (m_indexInsertion < 0)
        return;
    m_lines.insert(m_indexInsertion++, line);
}

void RtfDocument::beginPart(const QString& title) {
    m_lines << QString() << QStringLiteral("\\page") << QStringLiteral("\\pard \\qc")
            << QStringLiteral("\\plain \\f3\\fs0 \\par")
            << QStringLiteral("\\plain \\f3\\fs30 \\cbpat5\\b %1\\par").arg(rtfText(title));
}

} // namespace tavistra
