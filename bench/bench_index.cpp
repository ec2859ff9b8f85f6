// Reading and writing a report index of 10,000 inspections, in memory and as "reports.dat".
#include "store/inspections.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Measures the inspection index along two pairs of paths: write() and read() on a byte array in
// memory, and saveToFile() and loadFromFile() on a real file. The records come from largeIndex(),
// which fills them by fixed rules from the record number, so the data is the same in every run.
// The index is built on the first call and then only read. The two reading benchmarks first
// produce their input from it outside the timed loop, then fill a fresh index in each iteration.
constexpr int kRecords = 10000;

// A busy inspector's index: most fields filled, a few accented names, multi-line notes.
const tavistra::TInspections& largeIndex() {
    static const tavistra::TInspections index = [] {
        tavistra::TInspections made;
        made.Items.reserve(kRecords);
        for (int n = 1; n <= kRecords; ++n) {
            auto& item = made.add();
            item.Completed = n % 3 != 0;
            item.ReportNo = QStringLiteral("RPT%1").arg(n, 6, 10, QLatin1Char('0'));
            // Month stays within 1 to 12 and day within 1 to 28, so the date exists in every
            // month. Record 27 gives 4/28/2009 and record 10000 gives 5/5/2009.
            item.InspectDate = QStringLiteral("%1/%2/2009").arg(n % 12 + 1).arg(n % 28 + 1);
            item.InspectTime = QStringLiteral("%1:30 AM").arg(n % 12 + 1);
            item.Salute1 = QStringLiteral("Mr.");
            item.FirstName1 = n % 10 == 0 ? QStringLiteral("Jos\u00E9") : QStringLiteral("Michael");
            item.LastName1 = QStringLiteral("Thompson-%1").arg(n);
            // The remainder keeps the last part at four digits: record 42 gives 0042, and record
            // 10000 gives 0000 instead of a fifth digit.
            item.HomePhone = QStringLiteral("(613) 555-%1").arg(n % 10000, 4, 10, QLatin1Char('0'));
            item.MobilePhone = QStringLiteral("(613) 555-0199");
            item.EmailAddress = QStringLiteral("client%1@example.com").arg(n);
            item.CurrentAddr1 = QStringLiteral("%1 Princess Street").arg(n);
            item.CurrentCity = QStringLiteral("Kingston");
            item.CurrentState = QStringLiteral("Ontario");
            item.CurrentZip = QStringLiteral("K7L 1A1");
            item.CurrentCountry = QStringLiteral("Canada");
            item.InspectionAddr1 = QStringLiteral("%1 King Street West").arg(n);
            item.InspectionCity = n % 7 == 0 ? QStringLiteral("Montr\u00E9al") : QStringLiteral("Kingston");
            item.InspectionState = QStringLiteral("Ontario");
            item.InspectionZip = QStringLiteral("K7L 2B3");
            item.InspectionCountry = QStringLiteral("Canada");
            item.MLS = QStringLiteral("X%1").arg(1000000 + n);
            item.Occupied = QStringLiteral("Yes");
            item.HouseSize = QStringLiteral("1500 - 2000 sq. ft.");
            item.YearBuilt = QStringLiteral("20 - 30 years");
            item.SellerAgent = QStringLiteral("Jane Realtor");
            item.BuyerAgent = QStringLiteral("John Agent");
            item.Inspector = QStringLiteral("Pat Inspector");
            item.Fee = QStringLiteral("275.00");
            item.Taxes = QStringLiteral("13.75");
            item.PaymentMethod = QStringLiteral("Cheque");
            item.PaymentStatus = QStringLiteral("Paid");
            item.ReferredBy = QStringLiteral("Jane Realtor");
            item.BookedBy = QStringLiteral("Office");
            // The line break inside the value makes the writer and the reader handle a field of
            // more than one line.
            item.Notes = QStringLiteral("Client will attend.\r\nKey in lock box; dog in the back yard.");
        }
        return made;
    }();
    return index;
}

void WriteIndex(benchmark::State& state) {
    const auto& index = largeIndex();
    for (auto _ : state)
        benchmark::DoNotOptimize(index.write());
}
BENCHMARK(WriteIndex)->Unit(benchmark::kMillisecond);

void ReadIndex(benchmark::State& state) {
    const QByteArray data = largeIndex().write();
    for (auto _ : state) {
        // Held by pointer so that the records can be freed at a chosen moment. A plain local would
        // be destroyed at the end of the loop body, with the timer running.
        auto index = std::make_unique<tavistra::TInspections>();
        index->read(data, QStringLiteral("reports.dat"));
        benchmark::DoNotOptimize(index->count());
        state.PauseTiming(); // freeing the records is not part of reading them
        index.reset();
        state.ResumeTiming();
    }
    // The size of the serialized index, for setting the time against the amount of data. It is a
    // plain value, not a rate.
    state.counters["bytes"] = static_cast<double>(data.size());
}
BENCHMARK(ReadIndex)->Unit(benchmark::kMillisecond);

void SaveIndexFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reports.dat"));
    const auto& index = largeIndex();
    // Every iteration writes to the same path, so from the second one on the file already exists.
    for (auto _ : state)
        index.saveToFile(path);
}
BENCHMARK(SaveIndexFile)->Unit(benchmark::kMillisecond);

void LoadIndexFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reports.dat"));
    // Written once before the loop, so saving is not part of the measured time.
    largeIndex().saveToFile(path);
    for (auto _ : state) {
        auto index = std::make_unique<tavistra::TInspections>();
        index->loadFromFile(path);
        benchmark::DoNotOptimize(index->count());
        state.PauseTiming();
        index.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadIndexFile)->Unit(benchmark::kMillisecond);

} // namespace
