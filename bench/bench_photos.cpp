// Importing a camera's 6000 × 4000 JPEG as a photo 260 pixels high, side by side with vipsthumbnail
// making the same picture of the same height from the same file; and the whole import of a photo, its
// bitmap and its display copy from one decoding.
#include "editor/photoimport.h"
#include "editor/trayimport.h"
#include "support/picture.h"
#include "support/prompter.h"
#include "synthetic/syntheticreport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <sys/resource.h>

namespace {

using namespace tavistra;

class SilentPrompter : public Prompter {
public:
    PromptAnswer show(const PromptMessage&) override { return PromptAnswer::Ok; }
};

// A camera's picture (6000 × 4000) with the detail of a photo.
struct CameraPicture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("IMG_0001.jpg"));
    CameraPicture() { bench::detailedPicture({6000, 4000}).save(path, "JPEG", 92); }
};

const CameraPicture& camera() {
    static const CameraPicture picture;
    return picture;
}

QTemporaryDir& output() {
    static QTemporaryDir dir;
    return dir;
}

void importOnce() {
    SilentPrompter prompter;
    const QString target = output().filePath(QStringLiteral("IMG_0001.bmp"));
    if (convertPictureTo(prompter, camera().path, target, kPhotoHeight).isEmpty())
        throw std::runtime_error("the picture could not be imported");
}

bool vipsthumbnailOnce() {
    QProcess process;
    process.start(QStringLiteral("vipsthumbnail"),
                  {camera().path, QStringLiteral("--size"), QStringLiteral("x%1").arg(kPhotoHeight),
                   QStringLiteral("-o"), output().filePath(QStringLiteral("vips.ppm"))});
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Our work and vipsthumbnail's done in turn within each iteration, so that a busy machine slows both
// alike: the counters give each one's mean time and ours as a share of vipsthumbnail's.
class SideBySide {
public:
    template <typename Work> void ours(Work work) { m_ours += timed(work); }
    template <typename Work> void theirs(Work work) { m_theirs += timed(work); }
    void report(benchmark::State& state) const {
        const double runs = static_cast<double>(state.iterations());
        state.counters["import_ms"] = m_ours / runs;
        state.counters["vipsthumbnail_ms"] = m_theirs / runs;
        state.counters["ratio"] = m_ours / m_theirs;
    }

private:
    template <typename Work> static double timed(Work& work) {
        QElapsedTimer clock;
        clock.start();
        work();
        return static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
    double m_ours = 0;
    double m_theirs = 0;
};

bool haveVipsthumbnail(benchmark::State& state) {
    if (!QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail")).isEmpty())
        return true;
    state.SkipWithError("vipsthumbnail is not installed (libvips-tools)");
    return false;
}

// A day's pictures: a hundred phone-size JPEGs (4000 × 3000) of the same detail as the camera's.
struct PhoneDay {
    QTemporaryDir dir;
    QStringList paths;
    PhoneDay() {
        const QImage picture = QImage(camera().path).scaled(4000, 3000, Qt::IgnoreAspectRatio);
        const QString first = dir.filePath(QStringLiteral("IMG_1000.jpg"));
        picture.save(first, "JPEG", 90);
        for (int i = 0; i < 100; ++i) {
            paths << dir.filePath(QStringLiteral("IMG_%1.jpg").arg(1000 + i));
            if (i > 0)
                QFile::copy(first, paths.last());
        }
    }
};

const PhoneDay& phoneDay() {
    static const PhoneDay day;
    return day;
}

bool vipsthumbnailDay(const QString& outputFolder) {
    QProcess process;
    process.start(QStringLiteral("vipsthumbnail"), QStringList(phoneDay().paths)
                                                       << QStringLiteral("--size") << QStringLiteral("1600")
                                                       << QStringLiteral("-o")
                                                       << outputFolder + QStringLiteral("/%s.jpg"));
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The hundred pictures into a report's photo tray, and vipsthumbnail making the same hundred display-size
// pictures, in turn within each iteration; the peak memory is the whole process's.
void BM_TrayImportBesideVipsthumbnail(benchmark::State& state) {
    if (!haveVipsthumbnail(state))
        return;
    phoneDay();
    SideBySide times;
    for (auto _ : state) {
        QTemporaryDir report;
        QTemporaryDir thumbnails;
        times.ours([&] {
            if (importIntoTray(phoneDay().paths, report.path()).stored.size() != phoneDay().paths.size())
                state.SkipWithError("not every picture was imported");
        });
        times.theirs([&] {
            if (!vipsthumbnailDay(thumbnails.path()))
                state.SkipWithError("vipsthumbnail failed");
        });
    }
    times.report(state);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_TrayImportBesideVipsthumbnail)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The import as the photo dialog makes it: the picture decoded once at the display copy's size, the
// display copy and the bitmap written. The files are removed between runs, so each run names the same.
void BM_ImportPhotoWithDisplayCopy(benchmark::State& state) {
    camera();
    SilentPrompter prompter;
    QTemporaryDir images;
    for (auto _ : state) {
        const QString name = importPhoto(prompter, camera().path, images.path());
        if (name.isEmpty())
            throw std::runtime_error("the picture could not be imported");
        state.PauseTiming();
        QFile::remove(images.filePath(name));
        QFile::remove(images.filePath(displayCopyName(name)));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportPhotoWithDisplayCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportPhoto(benchmark::State& state) {
    camera();
    for (auto _ : state)
        importOnce();
}
BENCHMARK(BM_ImportPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Vipsthumbnail(benchmark::State& state) {
    if (!haveVipsthumbnail(state))
        return;
    camera();
    for (auto _ : state)
        if (!vipsthumbnailOnce())
            state.SkipWithError("vipsthumbnail failed");
}
BENCHMARK(BM_Vipsthumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportBesideVipsthumbnail(benchmark::State& state) {
    if (!haveVipsthumbnail(state))
        return;
    camera();
    SideBySide times;
    for (auto _ : state) {
        times.ours(importOnce);
        times.theirs(vipsthumbnailOnce);
    }
    times.report(state);
}
BENCHMARK(BM_ImportBesideVipsthumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
