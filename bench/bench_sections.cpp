// Opening a section of a large report in the section editor and securing a change in its temporary copy.
#include "editor/sectioneditor.h"
#include "store/reportdocuments.h"
#include "support/listviewmodel.h"
#include "support/prompter.h"
#include "synthetic/syntheticreport.h"

#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>

namespace {

using tavistra::SectionList;

QTemporaryDir& largeReport() {
    static QTemporaryDir dir;
    static const bool made = (tavistra::bench::makeSyntheticReport(dir.path()), true);
    (void)made;
    return dir;
}

class SilentPrompter : public tavistra::Prompter {
public:
    tavistra::PromptAnswer show(const tavistra::PromptMessage&) override {
        return tavistra::PromptAnswer::Yes;
    }
};

// The three lists as the page fills them: caption and hidden value, check mark, red for required.
struct Lists {
    std::array<tavistra::ListViewModel, 3> models;

    explicit Lists(tavistra::SectionEditor& editor) {
        for (auto& model : models) {
            model.addColumn(QString());
            model.addColumn(QString());
        }
        QObject::connect(&editor, &tavistra::SectionEditor::rowsReset, [this, &editor](SectionList list) {
            tavistra::ListViewModel& model = models[static_cast<size_t>(list)];
            model.clear();
            for (const tavistra::SectionRow& row : editor.rows(list)) {
                const int added = model.appendRow({row.caption, row.required});
                if (row.isRequired())
                    model.setTextColor(added, Qt::red);
                model.setChecked(added, row.checked);
            }
        });
    }
};

// Reads roofing.xml (about 2,200 narratives), lists its categories and fills the component and narrative
// lists for the largest category's first component.
void OpenSectionAndFillLists(benchmark::State& state) {
    const QString file = QDir(largeReport().path()).filePath(QStringLiteral("roofing.xml"));
    SilentPrompter prompter;
    tavistra::ReportDocuments documents;
    tavistra::SectionEditor editor(
        documents, [](int) {}, prompter);
    Lists lists(editor);
    for (auto _ : state) {
        documents.section(1).load(file);
        editor.showSection(1);
        editor.selectRow(SectionList::Categories, 0);
        editor.selectRow(SectionList::Components, 0);
        editor.selectRow(SectionList::Narratives, 0);
        benchmark::DoNotOptimize(lists.models[2].count());
    }
    state.counters["narratives"] = [&] {
        int count = 0;
        tavistra::walkSection(documents.section(1),
                              {nullptr, nullptr, [&](auto&, auto&, auto&) { ++count; }});
        return count;
    }();
}
BENCHMARK(OpenSectionAndFillLists)->Unit(benchmark::kMillisecond);

// One tick of a narrative with the temporary-copy write it causes.
void TickAndWriteTemporaryCopy(benchmark::State& state) {
    QTemporaryDir target;
    const QString copy = QDir(target.path()).filePath(QStringLiteral("roofing.~xml"));
    SilentPrompter prompter;
    tavistra::ReportDocuments documents;
    documents.section(1).load(QDir(largeReport().path()).filePath(QStringLiteral("roofing.xml")));
    tavistra::SectionEditor editor(
        documents, [&](int d) { documents.document(d).save(copy); }, prompter);
    editor.showSection(1);
    editor.selectRow(SectionList::Categories, 0);
    editor.selectRow(SectionList::Components, 0);
    bool checked = false;
    for (auto _ : state) {
        checked = !checked;
        editor.setNarrativeChecked(0, checked);
    }
}
BENCHMARK(TickAndWriteTemporaryCopy)->Unit(benchmark::kMillisecond);

} // namespace
