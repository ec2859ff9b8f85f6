#pragma once

#include <QImage>
#include <QString>

namespace tavistra::bench {

// The size of a synthetic report. The defaults make a large report: about 20,000 narratives
// (about 10 MB of XML), 2,000 of them checked, 200 observations with photos.
struct SyntheticOptions {
    int narratives = 20000;
    int checked = 2000;
    int photos = 200;
    int narrativeLength = 400; // characters of text per narrative
    int photoWidth = 640;
    int photoHeight = 480;
    // Each photo stored as an imported one is: a bitmap 260 pixels high ("photo-N.bmp") and a display
    // copy of the photo's size ("photo-N.jpg") with the detail of a real photo.
    bool displayCopies = false;
    QString reportNo = QStringLiteral("RPT000001");
};

// A picture with the detail of a photo: soft shapes, edges and sensor noise, so that its JPEG is about as
// large as a camera's and its decoding as much work.
QImage detailedPicture(QSize size);

// Writes a complete report folder: the eleven report files and the photos in Images/.
void makeSyntheticReport(const QString& folder, const SyntheticOptions& options = {});

} // namespace tavistra::bench
