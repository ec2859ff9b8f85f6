/*
 * Makes up a report in memory and writes it to disk, with text, ticks and colours worked out from
 * running numbers, so that equal options give equal content. makeSyntheticReport fills the general
 * data, the document list and then the sections in ascending order, and saves the XML at the end.
 * One Budget goes through the sections by reference and carries the serial numbers and the photos
 * still to place. Photo files are written during the fill, so their folder has to exist first.
 */
#include "synthetic/syntheticreport.h"

#include "store/reportdocuments.h"
#include "support/error.h"
#include "support/picture.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <cmath>

namespace tavistra::bench {

namespace {

// Each entry is both an element name and its name attribute. The length of the list divides a
// section's narratives, and fillSection compares with Observations to decide which narratives get
// photos and advice.
const QStringList kCategories = {QStringLiteral("General"), QStringLiteral("Description"),
                                 QStringLiteral("Limitations"), QStringLiteral("Observations")};
constexpr int kNarrativesPerComponent = 25;

// The word index steps by 13 through 18 words; the two share no factor, so all words come up
// before one repeats. The seed shifts the start: seed 1 begins with words 7, 2 and 15, and seeds
// 18 apart give the same text. A negative seed would index below zero.
QString filler(int seed, int length) {
    static const QStringList words = {
        QStringLiteral("shingles"),   QStringLiteral("flashing"),     QStringLiteral("moisture"),
        QStringLiteral("evidence"),   QStringLiteral("recommend"),    QStringLiteral("qualified"),
        QStringLiteral("contractor"), QStringLiteral("deteriorated"), QStringLiteral("north"),
        QStringLiteral("slope"),      QStringLiteral("was"),          QStringLiteral("observed"),
        QStringLiteral("near"),       QStringLiteral("the"),          QStringLiteral("chimney"),
        QStringLiteral("caf\u00e9"),  QStringLiteral("and"),          QStringLiteral("should")};
    QString text;
    // The length is tested before a word is added, so the text can run over by up to 14
    // characters: the longest word has 12 and the sentence end 3.
    text.reserve(length + 16);
    for (int i = 0; text.size() < length; ++i) {
        text += words[(seed * 7 + i * 13) % words.size()];
        text += (i % 15 == 14) ? QStringLiteral(".\r\n") : QStringLiteral(" ");
    }
    return text;
}

// A photo as the import stores it: the bitmap under `name` and its display copy beside it.
void writeImportedPhoto(const QString& imagesFolder, const QString& name, int index,
                        const SyntheticOptions& options) {
    // Made once, in the size of the first call; a later call with another size computes its own
    // picture. Painting on the copy detaches it from this shared image, so one photo's colour does
    // not show up in the next.
    static const QImage detail = detailedPicture({options.photoWidth, options.photoHeight});
    QImage picture = detail.size() == QSize(options.photoWidth, options.photoHeight)
                         ? detail
                         : detailedPicture({options.photoWidth, options.photoHeight});
    QPainter painter(&picture);
    // 37 and 360 share no factor, so 360 photos pass before a hue returns. Photo 1 has hue 37,
    // photo 10 has 370 - 360 = 10.
    painter.fillRect(QRect(0, 0, picture.width() / 4, picture.height() / 4),
                     QColor::fromHsv((index * 37) % 360, 120, 200));
    painter.end();
    const QDir folder(imagesFolder);
    writePhotoFiles(picture.scaledToHeight(260, Qt::SmoothTransformation), folder.filePath(name),
                    encodeDisplayJpeg(picture), folder.filePath(displayCopyName(name)));
}

void writePhoto(const QString& path, int index, const SyntheticOptions& options) {
    QImage image(options.photoWidth, options.photoHeight, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((index * 37) % 360, 120, 200));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawRect(20, 20, options.photoWidth - 40, options.photoHeight - 40);
    painter.drawLine(0, 0, options.photoWidth, options.photoHeight);
    painter.end();
    if (!image.save(path, "JPG", 80))
        throw Error(QStringLiteral("Could not write ") + path);
}

struct Budget {
    int narrativesLeft;
    // One narrative in this many is ticked. fillSection divides by it, so it must not be 0.
    int checkEvery;
    int photosLeft;
    // Raised before use, so photo names start at 1, whereas narrativeCounter is read first and its
    // serials start at 0.
    int photoCounter = 0;
    int narrativeCounter = 0;
};

// sectionIndex counts from 0, while ReportDocuments::section() counts from 1. Calls must go in
// ascending order with the same budget, as the photo share depends on how many sections are still
// to come.
void fillSection(XmlDocument& doc, int sectionIndex, int narratives, Budget& budget,
                 const QString& imagesFolder, const SyntheticOptions& options) {
    const auto& info = ReportDocuments::sections()[static_cast<size_t>(sectionIndex)];
    XmlElement root = doc.createDocumentElement(QStringLiteral("Section"));
    root.setAttribute(QStringLiteral("name"), info.caption);
    root.setAttribute(QStringLiteral("reportno"), options.reportNo);
    const int perCategory = narratives / kCategories.size();
    // The photos left are spread over this section and those after it. With 20 left and three
    // sections to go, this one may take 6, the next 14 / 2 = 7 and the last the remaining 7.
    const int photosHere = budget.photosLeft / (ReportDocuments::kSectionCount - sectionIndex);
    int photosPlaced = 0;
    for (const QString& kind : kCategories) {
        XmlElement category = root.addChild(kind);
        category.setAttribute(QStringLiteral("name"), kind);
        const bool observations = kind == QLatin1String("Observations");
        // made counts narratives over all components of the category, c the components. 555
        // narratives fill 22 components with 25 each and a 23rd with 5; a count of 0 leaves the
        // category empty.
        for (int made = 0, c = 0; made < perCategory; ++c) {
            XmlElement component = category.addChild(QStringLiteral("Component"));
            component.setAttribute(QStringLiteral("name"), QStringLiteral("Component %1").arg(c + 1));
            component.setAttribute(QStringLiteral("system"), filler(c, 60));
            component.setAttribute(QStringLiteral("required"),
                                   c % 3 == 0 ? QStringLiteral("yes") : QStringLiteral("no"));
            for (int n = 0; n < kNarrativesPerComponent && made < perCategory; ++n, ++made) {
                // The serial runs on across categories and sections, so the patterns of style,
                // tick and text do not restart with a component.
                const int serial = budget.narrativeCounter++;
                XmlElement narrative = component.addChild(QStringLiteral("Narrative"));
                narrative.setAttribute(QStringLiteral("name"), QStringLiteral("Item %1").arg(n + 1));
                narrative.setAttribute(QStringLiteral("style"), QString::number(serial % 8));
                const bool checked = serial % budget.checkEvery == 0;
                narrative.setAttribute(QStringLiteral("chk"),
                                       checked ? QStringLiteral("yes") : QStringLiteral("no"));
                narrative.setValue(filler(serial, options.narrativeLength));
                if (!observations)
                    continue;
                QString photo;
                // A section with few ticked observations may use less than its share. Without a
                // photo the name stays empty, and the photo and caption attributes are still
                // written, as empty text.
                if (checked && photosPlaced < photosHere) {
                    // The number goes on from section to section because all photos lie in one
                    // folder; starting over would overwrite earlier files.
                    ++budget.photoCounter;
                    if (options.displayCopies) {
                        photo = QStringLiteral("photo-%1.bmp").arg(budget.photoCounter);
                        writeImportedPhoto(imagesFolder, photo, budget.photoCounter, options);
                    } else {
                        photo = QStringLiteral("photo-%1.jpg").arg(budget.photoCounter);
                        writePhoto(QDir(imagesFolder).filePath(photo), budget.photoCounter, options);
                    }
                    ++photosPlaced;
                }
                narrative.setAttribute(QStringLiteral("advise"), QStringLiteral("Repair"));
                narrative.setAttribute(QStringLiteral("location"), QStringLiteral("North side"));
                narrative.setAttribute(QStringLiteral("priority"), QStringLiteral("Soon"));
                narrative.setAttribute(QStringLiteral("cost"), QStringLiteral("$100 - $500"));
                narrative.setAttribute(QStringLiteral("photo"), photo);
                narrative.setAttribute(QStringLiteral("caption"),
                                       photo.isEmpty() ? QString() : QStringLiteral("Photo caption"));
                narrative.setAttribute(QStringLiteral("addsum"),
                                       serial % 4 == 0 ? QStringLiteral("yes") : QStringLiteral("no"));
            }
        }
    }
    // Taking off what was placed, not the share, passes unused photos on to later sections.
    budget.photosLeft -= photosPlaced;
}

void fillGeneral(XmlDocument& doc, const SyntheticOptions& options) {
    XmlElement root = doc.createDocumentElement(QStringLiteral("General"));
    root.setChildValue(QStringLiteral("Completed"), QStringLiteral("No"));
    root.setChildValue(QStringLiteral("ReportNo"), options.reportNo);
    root.setChildValue(QStringLiteral("Inspection_Date"), QStringLiteral("12/15/2026"));
    root.setChildValue(QStringLiteral("Inspection_Time"), QStringLiteral("9:00 AM"));
    XmlElement client = root.child(QStringLiteral("Client_Information"));
    for (const QString& who : {QStringLiteral("Client1"), QStringLiteral("Client2")}) {
        XmlElement c = client.child(who);
        c.setChildValue(QStringLiteral("Salutation"), QStringLiteral("Ms."));
        c.setChildValue(QStringLiteral("Firstname"), QStringLiteral("Ren\u00e9e"));
        c.setChildValue(QStringLiteral("Lastname"), QStringLiteral("Okafor"));
    }
    XmlElement site = root.child(QStringLiteral("Site_Information"));
    for (XmlElement address :
         {client.child(QStringLiteral("Address")), site.child(QStringLiteral("Address"))}) {
        address.setChildValue(QStringLiteral("Addr1"), QStringLiteral("12 Harbour Street"));
        address.setChildValue(QStringLiteral("Addr2"), QString());
        address.setChildValue(QStringLiteral("City"), QStringLiteral("Kingston"));
        address.setChildValue(QStringLiteral("State"), QStringLiteral("Ontario"));
        address.setChildValue(QStringLiteral("Zip"), QStringLiteral("K7L 2P4"));
        address.setChildValue(QStringLiteral("Country"), QStringLiteral("Canada"));
    }
    XmlElement people = site.child(QStringLiteral("People_Present"));
    // The names come from peoplePresentNames(); Purchaser alone is marked as present.
    for (const QString& name : peoplePresentNames()) {
        XmlElement person = people.addChild(QStringLiteral("Person"));
        person.setAttribute(QStringLiteral("name"), name);
        person.setValue(name == QLatin1String("Purchaser") ? QStringLiteral("Yes") : QStringLiteral("No"));
    }
    site.setChildValue(QStringLiteral("Temperature"), QStringLiteral("18"));
    site.setChildValue(QStringLiteral("Celcius"), QStringLiteral("Yes"));
    site.setChildValue(QStringLiteral("Fahrenheit"), QStringLiteral("No"));
    // makeSyntheticReport writes the house picture under this same name, so the two must change
    // together.
    site.setChildValue(QStringLiteral("Photo"), QStringLiteral("generichouse.bmp"));
    site.setChildValue(QStringLiteral("Comments"), filler(1, 800));
    XmlElement summary = root.child(QStringLiteral("Summary"));
    summary.setChildValue(QStringLiteral("Comments"), filler(2, 600));
    summary.setChildValue(QStringLiteral("OverallRating"), QStringLiteral("7"));
}

void fillDocuments(XmlDocument& doc, const SyntheticOptions& options) {
    XmlElement root = doc.createDocumentElement(QStringLiteral("Documents"));
    root.setAttribute(QStringLiteral("reportno"), options.reportNo);
    // Twenty entries whatever the options. Even values of i are ticked, which are Reading 1, 3, 5
    // and so on.
    for (int i = 0; i < 20; ++i) {
        XmlElement d = root.addChild(QStringLiteral("Document"));
        d.setAttribute(QStringLiteral("reference"), QStringLiteral("Link"));
        d.setAttribute(QStringLiteral("chk"), i % 2 == 0 ? QStringLiteral("yes") : QStringLiteral("no"));
        d.setChildValue(QStringLiteral("Title"), QStringLiteral("Reading %1").arg(i + 1));
        d.setChildValue(QStringLiteral("Topic"), QStringLiteral("Home safety"));
        d.setChildValue(QStringLiteral("Publisher"), QStringLiteral("Public agency"));
        d.setChildValue(QStringLiteral("ISBN"), QString());
        d.setChildValue(QStringLiteral("Cost"), QStringLiteral("$0.00"));
        d.setChildValue(QStringLiteral("Website"),
                        QStringLiteral("https://example.org/reading/%1").arg(i + 1));
        d.setChildValue(QStringLiteral("File"), QStringLiteral("Not Applicable"));
    }
}

} // namespace

QImage detailedPicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // The fixed seed gives the same noise for the same size in every call.
    QRandomGenerator random(42);
    // Waves and tiles in proportion to the picture, so that every size has the same detail.
    const double across = size.width() / 19.35;
    // sin and cos take radians: 19.35 across make about three waves and 23.5 down nearly four, at
    // any size.
    const double down = size.height() / 23.5;
    // A width of 640 gives tiles of 4 pixels. Below 150 the division gives 0, and the tile pattern
    // would then divide by zero.
    const int tile = std::max(1, size.width() / 150);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One noise value of 0 to 23 serves all three channels. Red then stays within 38 to
            // 241, green within 40 to 223 and blue within 60 to 200, so blue goes without bounds.
            const int noise = int(random.bounded(24u));
            const int r = 128 + int(90 * std::sin(x / across)) + noise;
            const int g = 120 + int(80 * std::cos(y / down)) + noise;
            const int b = ((x / tile + y / tile) % 2) ? 200 - noise : 60 + noise;
            line[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), b);
        }
    }
    return image;
}

void makeSyntheticReport(const QString& folder, const SyntheticOptions& options) {
    const QString images = QDir(folder).filePath(QStringLiteral("Images"));
    if (!QDir().mkpath(images))
        throw Error(QStringLiteral("Could not create directory: ") + images);
    ReportDocuments docs;
    fillGeneral(docs.general(), options);
    fillDocuments(docs.documentsList(), options);
    // 20,000 narratives with 2,000 ticked give 10. Asking for more ticks than narratives would
    // give 0, hence the lower limit of 1, at which every narrative is ticked.
    const int checkEvery =
        options.checked > 0 ? std::max(1, options.narratives / options.checked) : options.narratives + 1;
    Budget budget{options.narratives, checkEvery, options.photos};
    for (int s = 0; s < ReportDocuments::kSectionCount; ++s) {
        // The first sections take one narrative more until the remainder is used up, so the shares
        // add up to the total: a remainder of 2 goes to s = 0 and s = 1.
        const int share = options.narratives / ReportDocuments::kSectionCount +
                          (s < options.narratives % ReportDocuments::kSectionCount ? 1 : 0);
        fillSection(docs.section(s + 1), s, share, budget, images, options);
    }
    QImage house(293, 220, QImage::Format_RGB32);
    house.fill(QColor(200, 210, 220));
    house.save(QDir(images).filePath(QStringLiteral("generichouse.bmp")), "BMP");
    // Saved last, once every document is filled; an Error raised during the fill leaves the photos
    // written so far but skips this step.
    docs.saveFolder(folder);
}

} // namespace tavistra::bench
