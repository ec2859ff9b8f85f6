// Reads arbitrary bytes as the marks stored beside a photo. A record either is refused or names an
// untouched photo and holds shapes whose points lie on the picture and whose widths are known; written
// again, it reads back the same; and its shapes can be drawn on a small picture.
#include "editor/markup.h"

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool sameGeometry(const QList<tavistra::MarkShape>& a, const QList<tavistra::MarkShape>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].tool != b[i].tool || a[i].width != b[i].width || a[i].points != b[i].points ||
            a[i].colour.rgb() != b[i].colour.rgb())
            return false;
    return true;
}

} // namespace

// Fontconfig keeps its caches for the life of the process; what it holds at exit is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "markup_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // drawing labels needs the fonts
    const std::optional<tavistra::MarkUpRecord> record =
        tavistra::readMarkUp(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!record)
        return 0;
    require(!record->original.isEmpty());
    qsizetype text = 0;
    for (const tavistra::MarkShape& shape : record->shapes) {
        require(shape.width >= tavistra::kThinestMark && shape.width <= tavistra::kThickestMark);
        require(!shape.points.isEmpty());
        for (const QPointF& point : shape.points)
            require(point.x() >= 0 && point.x() <= 1 && point.y() >= 0 && point.y() <= 1);
        text += shape.text.size();
    }
    const std::optional<tavistra::MarkUpRecord> again = tavistra::readMarkUp(tavistra::markUpJson(*record));
    require(again && again->original == record->original && sameGeometry(again->shapes, record->shapes));
    if (text < 2000) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        require(tavistra::withMarks(picture, record->shapes).size() == picture.size());
    }
    return 0;
}
