/*
 * Checks the spelling code below the user interface: how text is split, which words are passed
 * over, what the dictionary accepts and suggests, which files are kept, and how a session applies
 * the answers it gets. The fixture keeps the user's files in a temporary folder, so a second
 * checker built on them acts like a later run of the program. What must last is read back through
 * such a checker, and what must not last is looked for there too. The sessions run on a plain
 * string and a scripted asker instead of a field and a dialog.
 */
#include "editor/spellchecker.h"
#include "editor/speller.h"
#include "editor/spellsession.h"
#include "store/xmldocument.h"
#include "support/error.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

QStringList words(QStringView text) {
    QStringList result;
    // Addresses are put in angle brackets, so one list of strings can state both the words and
    // their kind.
    for (const TextWord& word : splitWords(text))
        result << (word.address ? QStringLiteral("<%1>") : QStringLiteral("%1")).arg(word.in(text));
    return result;
}

QStringList misspelt(const SpellChecker& checker, QStringView text) {
    // A found word is only a range, so in must get the same text that was checked. toString makes
    // copies that can outlive that text.
    QStringList result;
    for (const TextWord& word : checker.misspeltWords(text))
        result << word.in(text).toString();
    return result;
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    // ASSERT_TRUE leaves only this helper, so a test that calls it goes on after a failed open.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so the comparison with "" after clearing the
    // custom words does not tell an emptied file from a removed one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SpellWords, SplitsTextIntoWordsAndAddresses) {
    // An apostrophe, straight or curly, belongs to a word only between letters; quotes around a
    // word are dropped and hyphens separate. The comma and the brackets next to an address are not
    // part of it. Digits join with letters, as in 2nd and R13, but a point splits 1000.00 into
    // 1000 and 00.
    const struct {
        const char* text;
        QStringList expected;
    } cases[] = {
        {"The flashng is loose.", {"The", "flashng", "is", "loose"}},
        {"don't  it’s 'quoted' end-of-line", {"don't", "it’s", "quoted", "end", "of", "line"}},
        {"see www.example.com, or (http://a.b/c) now",
         {"see", "<www.example.com>", "or", "<http://a.b/c>", "now"}},
        {"mail jane@example.com today", {"mail", "<jane@example.com>", "today"}},
        {"2nd floor, R13 $1000.00", {"2nd", "floor", "R13", "1000", "00"}},
        {"café naïve\nnext", {"café", "naïve", "next"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(words(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(SpellWords, OptionsDecideWhichWordsAreIgnored) {
    // Default options ignore words with digits, words in capitals and addresses; the second set
    // turns these three off.
    const SpellOptions all;
    SpellOptions none;
    none.ignoreWithDigits = none.ignoreCapitals = none.ignoreAddresses = false;
    // A plain number such as 1000 is ignored under both sets, so that rule does not depend on an
    // option. Hvac has small letters and A is a single letter, so neither counts as a word in
    // capitals.
    const struct {
        const char* word;
        bool address;
        bool ignoredByDefault;
        bool ignoredWithoutOptions;
    } cases[] = {
        {"2nd", false, true, false},      {"HVAC", false, true, false}, {"Hvac", false, false, false},
        {"A", false, false, false},       {"1000", false, true, true},  {"www.x.com", true, true, false},
        {"flashng", false, false, false},
    };
    for (const auto& c : cases) {
        const QString word = QString::fromLatin1(c.word);
        EXPECT_EQ(ignoredByOptions(word, c.address, all), c.ignoredByDefault) << c.word;
        EXPECT_EQ(ignoredByOptions(word, c.address, none), c.ignoredWithoutOptions) << c.word;
    }
}

// Each call of checker builds a new object on the same files. What two of them share has therefore
// passed through the disk. The program folder is only a path until a test creates it.
class SpellCheckerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString programFolder() const { return folder.filePath("program"); }
    SpellFiles files() const { return SpellFiles::inDataFolder(folder.path()); }
    std::unique_ptr<SpellChecker> checker() const {
        return std::make_unique<SpellChecker>(programFolder(), files());
    }

    QTemporaryDir folder;
};

TEST_F(SpellCheckerTest, RealDictionaryKnowsRealWords) {
    // There is no program folder here, so the dictionary is the system's; without one the test
    // stops with the checker's own message.
    const auto spell = checker();
    ASSERT_TRUE(spell->hasDictionary()) << spell->dictionaryError().toStdString();
    const struct {
        const char* word;
        bool misspelt;
    } cases[] = {{"flashing", false}, {"Gutters", false}, {"don't", false}, {"it’s", false},
                 {"flashng", true},   {"recieve", true},  {"teh", true},    {"Flashng", true}};
    for (const auto& c : cases)
        EXPECT_EQ(spell->isMisspelt(QString::fromUtf8(c.word)), c.misspelt) << c.word;
    // Only two words remain: the address, 2nd and HVACC are skipped under the default options,
    // although HVACC is in no dictionary, as the test of stored options shows by turning that rule
    // off.
    EXPECT_EQ(misspelt(*spell, u"The flashng is loose; see www.exmple.com, 2nd chimny of the HVACC unit"),
              QStringList({"flashng", "chimny"}));
}

TEST_F(SpellCheckerTest, SuggestionsContainTheRightWord) {
    const auto spell = checker();
    const struct {
        const char* word;
        const char* expected;
    } cases[] = {
        {"flashng", "flashing"}, {"recieve", "receive"}, {"Shingels", "Shingles"}, {"chimny", "chimney"}};
    // Only the presence of the right word is asked for; its rank is tested with the shipped
    // folder. For Shingels the suggestion has to carry the capital over.
    for (const auto& c : cases)
        EXPECT_TRUE(spell->suggestions(QString::fromLatin1(c.word)).contains(QString::fromLatin1(c.expected)))
            << c.word << ": " << spell->suggestions(QString::fromLatin1(c.word)).join(", ").toStdString();
}

// The shipped program folder: its trade words come with the checker.
class ShippedSpellCheckerTest : public SpellCheckerTest {
protected:
    // The program folder is the real one, but the user's files stay in the temporary folder. A
    // replacement learned elsewhere would be offered first and upset the order tested below.
    std::unique_ptr<SpellChecker> shipped() const {
        return std::make_unique<SpellChecker>(test::resourcesDir(), files());
    }
};

TEST_F(ShippedSpellCheckerTest, TheClosestWordToWhatWasTypedComesFirst) {
    const auto spell = shipped();
    ASSERT_TRUE(spell->hasDictionary()) << spell->dictionaryError().toStdString();
    // The slips are of different kinds: a letter too many in gutterss, one missing in chimny, two
    // swapped in gutetrs, a wrong one in soffet. Leeking must also keep its capital.
    const struct {
        const char* typed;
        const char* first;
    } cases[] = {
        {"leeking", "leaking"},  {"shingels", "shingles"},          {"gutterss", "gutters"},
        {"gutetrs", "gutters"},  {"flashng", "flashing"},           {"chimny", "chimney"},
        {"furnance", "furnace"}, {"moisure", "moisture"},           {"efflorecence", "efflorescence"},
        {"rafers", "rafters"},   {"reciptacle", "receptacle"},      {"soffet", "soffit"},
        {"sofits", "soffits"},   {"underlayement", "underlayment"}, {"tankles", "tankless"},
        {"paarging", "parging"}, {"subpanal", "subpanel"},          {"Leeking", "Leaking"},
    };
    for (const auto& c : cases) {
        const QStringList offered = spell->suggestions(QString::fromLatin1(c.typed));
        // value(0) gives an empty string when nothing is offered, so that case fails as a mismatch
        // and does not read past the end of the list.
        EXPECT_EQ(offered.value(0), QString::fromLatin1(c.first))
            << c.typed << ": " << offered.join(", ").toStdString();
    }
}

TEST_F(ShippedSpellCheckerTest, EveryWordOfTheShippedNarrativesPasses) {
    const auto spell = shipped();
    ASSERT_TRUE(spell->hasDictionary()) << spell->dictionaryError().toStdString();
    int narratives = 0;
    for (const QString& file : QDir(test::resourcesDir() + "/Templates").entryList({"*.xml"}, QDir::Files)) {
        XmlDocument document;
        document.load(test::resourcesDir() + "/Templates/" + file);
        // The narratives are on the third level of each template, below category and component,
        // and other elements on that level are skipped.
        for (const XmlElement& category : document.documentElement().children()) {
            for (const XmlElement& component : category.children()) {
                for (const XmlElement& narrative : component.children()) {
                    if (narrative.name() != QLatin1String("Narrative"))
                        continue; // general.xml's lists of people and weather are no text a client reads
                    ++narratives;
                    const QString where = file + "/" + narrative.attribute("name");
                    // The name of a narrative is checked as well as its text. Comparing with an
                    // empty list makes a failure print the offending words.
                    for (const QString& text : {narrative.value(), narrative.attribute("name")})
                        EXPECT_EQ(misspelt(*spell, text), QStringList()) << where.toStdString();
                    EXPECT_FALSE(narrative.value().contains("hint:", Qt::CaseInsensitive))
                        << where.toStdString() << ": the client reads this text";
                }
            }
        }
    }
    // Without this count the test would pass if the loops found nothing, for example because the
    // Templates folder was missing and entryList came back empty.
    EXPECT_GE(narratives, 1000);
}

TEST_F(SpellCheckerTest, CustomDictionaryIsKeptAndCanBeCleared) {
    {
        // This checker is gone at the end of the block, before the file is read and the next
        // checker is built from it.
        const auto spell = checker();
        spell->addToDictionary("Tavistra");
        spell->addToDictionary("soffitt");
        EXPECT_FALSE(spell->isMisspelt("Tavistra"));
    }
    // One word to a line, in the order of adding, with a line break after the last one too.
    EXPECT_EQ(readFile(files().customWords), "Tavistra\nsoffitt\n");
    const auto later = checker();
    EXPECT_EQ(later->customWords(), QStringList({"Tavistra", "soffitt"}));
    EXPECT_FALSE(later->isMisspelt("soffitt"));
    // added words are suggested too
    EXPECT_TRUE(later->suggestions("Tavistr").contains("Tavistra"));
    // An empty list has to do two things: take the words out of the dictionary already loaded and
    // rewrite the file.
    later->setCustomWords({});
    EXPECT_TRUE(later->isMisspelt("soffitt"));
    EXPECT_TRUE(later->isMisspelt("Tavistra"));
    EXPECT_FALSE(later->isMisspelt("flashing")); // taking words back leaves the dictionary's own alone
    EXPECT_EQ(readFile(files().customWords), "");
}

TEST_F(SpellCheckerTest, LearnedReplacementIsOfferedFirstInLaterRuns) {
    // Each line builds its own checker, so the learned word can reach the later ones only through
    // the file.
    checker()->learnReplacement("flashng", "flushing");
    EXPECT_EQ(checker()->suggestions("flashng").first(), "flushing");
    const QStringList suggestions = checker()->suggestions("flashng");
    // A learned word that the dictionary suggests as well must not be listed twice.
    EXPECT_EQ(suggestions.count("flushing"), 1);
    EXPECT_TRUE(suggestions.contains("flashing"));
}

TEST_F(SpellCheckerTest, IgnoreAllLastsForTheRunOnly) {
    const auto spell = checker();
    spell->ignoreAll("flashng");
    EXPECT_FALSE(spell->isMisspelt("flashng"));
    // The second checker uses the same files while the first is still alive and knows nothing of
    // the ignored word, so ignoring is neither stored nor shared.
    EXPECT_TRUE(checker()->isMisspelt("flashng"));
}

TEST_F(SpellCheckerTest, OptionsAreStoredAndTakeEffect) {
    // Both fields differ from their defaults. Only the one for capitals can be seen in a check:
    // HVACC is now reported, where the default options let it pass.
    SpellOptions options;
    options.ignoreCapitals = false;
    options.checkAsYouType = false;
    checker()->setOptions(options);
    const auto later = checker();
    EXPECT_EQ(later->options(), options);
    EXPECT_EQ(misspelt(*later, u"HVACC flashing"), QStringList({"HVACC"}));
}

TEST_F(SpellCheckerTest, ProgramFolderDictionaryComesFirstInItsOwnEncoding) {
    ASSERT_TRUE(QDir().mkpath(programFolder() + "/dict"));
    writeFile(programFolder() + "/dict/en_US.aff", "SET ISO8859-1\nTRY esiaénrtolcdugmfphbyvkw\n");
    // The first line of a .dic file gives the number of words. toLatin1 writes the ç as the single
    // byte that the SET line of the .aff file promises; in UTF-8 it would be two.
    writeFile(programFolder() + "/dict/en_US.dic", QString("2\nfaçade\nhouse\n").toLatin1());
    writeFile(programFolder() + "/dict/xx_XX.dic", "1\nword\n"); // no .aff: not a dictionary
    const auto spell = checker();
    ASSERT_TRUE(spell->hasDictionary());
    EXPECT_FALSE(spell->isMisspelt("façade"));
    EXPECT_FALSE(spell->isMisspelt("house"));
    EXPECT_TRUE(spell->isMisspelt("flashing")); // the system's dictionary is not used
    EXPECT_TRUE(spell->isMisspelt("façadeΩ"));  // a character Latin-1 cannot hold
    // The suggestion has to be turned back from Latin-1 for the ç to match.
    EXPECT_TRUE(spell->suggestions("facade").contains("façade"));
    EXPECT_TRUE(spell->installedDictionaries().contains("en_US"));
    EXPECT_FALSE(spell->installedDictionaries().contains("xx_XX"));
}

TEST_F(SpellCheckerTest, MissingDictionaryIsReportedAndChecksNothing) {
    // The options file names a dictionary that does not exist, and it must be in place before the
    // checker is built.
    writeFile(files().options, R"({"dictionary": "zz_ZZ"})");
    const auto spell = checker();
    EXPECT_FALSE(spell->hasDictionary());
    EXPECT_TRUE(spell->dictionaryError().contains("zz_ZZ"));
    // Without a dictionary no word is reported, rather than each one.
    EXPECT_TRUE(spell->misspeltWords(u"flashng").isEmpty());
    EXPECT_TRUE(dictionaryBase(programFolder(), "../hunspell/en_US").isEmpty());
}

TEST_F(SpellCheckerTest, AFailedSaveIsReportedAndTheWordStaysKnown) {
    // A plain file stands where the data folder would have to be, so nothing can be created below
    // it and the save fails whatever rights the test runs with.
    writeFile(folder.filePath("blocker"), "a file where a folder should be");
    SpellChecker spell(programFolder(), SpellFiles::inDataFolder(folder.filePath("blocker")));
    EXPECT_THROW(spell.addToDictionary("soffitt"), Error);
    EXPECT_FALSE(spell.isMisspelt("soffitt"));
}

// ---- the interactive check, answered by a script ----

class StringText : public SpellText {
public:
    explicit StringText(QString text) : value(std::move(text)) {}
    QString text() const override { return value; }
    // The string changes in place, so what follows the word moves: putting flashing for flashng
    // shifts the rest by one. Positions found earlier no longer fit after such a change.
    void replace(qsizetype start, qsizetype length, const QString& with) override {
        value.replace(start, length, with);
    }
    QString value;
};

// Hands out the prepared answers from front to back and records each question. Once the script is
// empty it answers Cancel, so a session that asks more than expected ends with false and does not
// go on asking.
class ScriptedAsker : public SpellAsker {
public:
    explicit ScriptedAsker(std::deque<SpellDecision> script) : answers(std::move(script)) {}
    SpellDecision ask(const SpellQuestion& question) override {
        // Recorded before the script is looked at, so a question without a prepared answer shows
        // up in asked too.
        asked << question.misspelt();
        firstSuggestions << question.suggestions.value(0);
        if (answers.empty())
            return {SpellAction::Cancel, {}};
        // Copied out first, because pop_front destroys the element that front refers to.
        const SpellDecision next = answers.front();
        answers.pop_front();
        return next;
    }
    void failed(const QString& message) override { failures << message; }

    std::deque<SpellDecision> answers;
    QStringList asked;
    QStringList firstSuggestions;
    QStringList failures;
};

TEST_F(SpellCheckerTest, SessionAppliesEachAnswer) {
    using enum SpellAction;
    // The text holds flashng twice and recieve once. ChangeAll and IgnoreAll settle both places
    // with one question, while Change settles one and the second flashng is asked about again.
    // Cancel leaves the first change in the text and ends before recieve.
    const struct {
        const char* name;
        std::deque<SpellDecision> script;
        bool completed;
        const char* result;
        QStringList asked;
    } cases[] = {
        {"change all",
         {{ChangeAll, "flashing"}, {Ignore, {}}},
         true,
         "The flashing and flashing recieve",
         {"flashng", "recieve"}},
        {"change then ignore all",
         {{Change, "flashing"}, {IgnoreAll, {}}, {Ignore, {}}},
         true,
         "The flashing and flashng recieve",
         {"flashng", "flashng", "recieve"}},
        {"ignore all",
         {{IgnoreAll, {}}, {AddToDictionary, {}}},
         true,
         "The flashng and flashng recieve",
         {"flashng", "recieve"}},
        {"cancel",
         {{Change, "flashing"}, {Cancel, {}}},
         false,
         "The flashing and flashng recieve",
         {"flashng", "flashng"}},
    };
    for (const auto& c : cases) {
        // The cases have separate checkers but share the folder, so stored words carry over. The
        // "ignore all" case adds recieve to the custom words; a case placed after it is no longer
        // asked about that word, which the cancel case does not notice because it stops earlier.
        const auto spell = checker();
        StringText text("The flashng and flashng recieve");
        ScriptedAsker asker(c.script);
        EXPECT_EQ(checkSpelling(*spell, text, asker), c.completed) << c.name;
        EXPECT_EQ(text.value, QString::fromLatin1(c.result)) << c.name;
        EXPECT_EQ(asker.asked, c.asked) << c.name;
        EXPECT_TRUE(asker.failures.isEmpty()) << c.name;
    }
}

TEST_F(SpellCheckerTest, SessionOffersTheEarlierChoiceFirst) {
    StringText first("The flashng is loose");
    // The answer is flushing and not the expected flashing, so its first place in the second
    // session has to come from this choice. The sessions use different checkers, which means the
    // choice was stored.
    ScriptedAsker once({{SpellAction::Change, "flushing"}});
    ASSERT_TRUE(checkSpelling(*checker(), first, once));
    StringText second("Another flashng");
    // Ignore leaves the text alone but still lets the session finish, so checkSpelling returns
    // true.
    ScriptedAsker again({{SpellAction::Ignore, {}}});
    ASSERT_TRUE(checkSpelling(*checker(), second, again));
    EXPECT_EQ(again.firstSuggestions, QStringList({"flushing"}));
}

} // namespace
} // namespace tavistra
