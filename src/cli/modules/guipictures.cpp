// The GUI library's image readers, for the module on Qt Core to call when a picture needs them.
#include "cli/commandsmain.h"
#include "output/picturedecoding.h"

extern "C" __attribute__((visibility("default"))) std::optional<tavistra::DecodedPicture>
tavistra_decode_picture(const QByteArray& data) {
    return tavistra::decodePicture(data);
}
