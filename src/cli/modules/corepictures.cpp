// Pictures in the module on Qt Core: report.rtf reads JPEG files and plain bitmaps without the GUI
// library; for any other picture the module that carries the GUI library is opened, once, and its image
// readers read it.
#include "cli/commandsmain.h"
#include "output/picturedecoding.h"
#include "support/error.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <dlfcn.h>

namespace tavistra {

namespace {

using Decoder = std::optional<DecodedPicture> (*)(const QByteArray&);

// The module with the GUI library lies beside this one.
QString guiModulePath() {
    Dl_info self{};
    if (::dladdr(reinterpret_cast<void*>(&guiModulePath), &self) == 0 || !self.dli_fname)
        return QStringLiteral(TAVISTRA_CLI_GUI_MODULE);
    return QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absolutePath() + QLatin1Char('/') +
           QStringLiteral(TAVISTRA_CLI_GUI_MODULE);
}

Decoder guiDecoder() {
    static const Decoder decoder = [] {
        const QByteArray path = guiModulePath().toLocal8Bit();
        void* module = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        const auto found =
            module ? reinterpret_cast<Decoder>(::dlsym(module, TAVISTRA_DECODE_PICTURE)) : nullptr;
        if (!found)
            throw Error(QStringLiteral("Cannot read pictures: ") + QString::fromLocal8Bit(::dlerror()));
        return found;
    }();
    return decoder;
}

} // namespace

std::optional<DecodedPicture> decodePicture(const QByteArray& data) {
    return guiDecoder()(data);
}

// The command line runs without a screen: a picture that names no resolution reads as 96 dpi, as the
// image readers give it there.
QSize defaultPictureDotsPerMeter() {
    return {3780, 3780};
}

// The image readers' own limit: 256 MB, or the megabytes QT_IMAGEIO_MAXALLOC names.
qint64 pictureDecodeLimit() {
    bool set = false;
    const int megabytes = qEnvironmentVariableIntValue("QT_IMAGEIO_MAXALLOC", &set);
    return qint64{set && megabytes >= 0 ? megabytes : 256} * 1024 * 1024;
}

} // namespace tavistra
