// "E-mail Report to Client...": the message composed from the report and handed to xdg-email.
#include "output/reportemail.h"
#include "reportfixture.h"
#include "toolrun.h"

using namespace tavistra;
using namespace tavistra::test;

namespace {

// A message is composed from the report's documents, the preferences and the files in the Report
// folder, turned into arguments for xdg-email, and sent through a fake desktop and prompter that
// record what they are asked. email() composes afresh at each call, so a test changes a value or
// writes a file and simply calls it again. The recorders keep adding up, so they are cleared
// between one send and the next.
class ReportEmailTest : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        // The spaces around the address are deliberate: the recipient must come out without them.
        general().findChild("Client_Information").setChildValue("EmailAddress", " ann@example.org ");
        general().setChildValue("Inspection_Date", "3/14/26");
        const XmlElement address = site().findChild("Address");
        address.setChildValue("Addr1", "12 Elm St");
        address.setChildValue("City", "Kingston");
        // The placeholders are filled from the site address, joined as "12 Elm St, Kingston", and
        // from the inspection date exactly as stored.
        prefs.setText(u"EmailSubject", "Report: %ADDRESS%");
        prefs.setText(u"EmailBody", "Inspected %ADDRESS% on %DATE%.");
        ASSERT_TRUE(QDir().mkpath(reportFolder + "/Report"));
    }
    ReportEmail email() const { return reportEmail(GeneralInfo(docs.general()), prefs, reportFolder); }
};

TEST_F(ReportEmailTest, FillsThePreferencesAndAttachesThePdfElseTheRtf) {
    EXPECT_TRUE(email().attachment.isEmpty());
    writeFile(outputPath("report.rtf"), "{\\rtf1}");
    EXPECT_EQ(email().attachment, outputPath("report.rtf"));
    // The RTF is still there, so this shows that the PDF is preferred and not merely the only file
    // found.
    writeFile(outputPath("report.pdf"), "%PDF");
    const ReportEmail message = email();
    EXPECT_EQ(message.attachment, outputPath("report.pdf"));
    EXPECT_EQ(message.to, "ann@example.org");
    EXPECT_EQ(message.subject, "Report: 12 Elm St, Kingston");
    EXPECT_EQ(message.body, "Inspected 12 Elm St, Kingston on 3/14/26.");
    // Each option and its value are separate arguments, so spaces need no quoting, and the
    // recipient comes last.
    EXPECT_EQ(xdgEmailArguments(message),
              QStringList({"--utf8", "--subject", "Report: 12 Elm St, Kingston", "--body",
                           "Inspected 12 Elm St, Kingston on 3/14/26.", "--attach", outputPath("report.pdf"),
                           "ann@example.org"}));
    // A repair list made for the report goes with it.
    writeFile(outputPath("repairs.pdf"), "%PDF");
    // Five arguments come before the attachments: --utf8, then subject and body with their values.
    // The next four are the two attachment pairs, the report first.
    EXPECT_EQ(xdgEmailArguments(email()).mid(5, 4),
              QStringList({"--attach", outputPath("report.pdf"), "--attach", outputPath("repairs.pdf")}));
}

// What the client's address field holds is never passed on when it could be read as an option, a second
// recipient or a header.
TEST_F(ReportEmailTest, OnlyAPlainAddressBecomesTheRecipient) {
    // An empty expected value means that no recipient is filled in. The second case holds an @, so
    // looking for that sign alone would not be enough to reject it.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"ann@example.org", "ann@example.org"},
        {"--attach=/etc/passwd@x.org", ""},
        {"ann@example.org\nBcc: eve@x.org", ""},
        {"ann@x.org, eve@x.org", ""},
        {"$(id)`id`@x.org", "$(id)`id`@x.org"}, // harmless: passed as data, never to a shell
        {"no address", ""},
        {"", ""},
    };
    for (const auto& [stored, expected] : cases) {
        general().findChild("Client_Information").setChildValue("EmailAddress", stored);
        EXPECT_EQ(email().to, expected) << stored;
    }
}

TEST_F(ReportEmailTest, StartsTheMailProgramOrSaysSoAndOpensTheFolder) {
    FakeDesktop desktop;
    FakePrompter prompter;
    // Nothing has been written to the Report folder yet, so the attachment is empty and the user
    // only gets a message: no program starts and no folder opens.
    sendReportEmail(email(), reportFolder, desktop, prompter);
    EXPECT_TRUE(desktop.calls.isEmpty());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("There is no finished report to send."));

    writeFile(outputPath("report.pdf"), "%PDF");
    prompter.shown.clear();
    // A desktop with xdg-email but no mail program: said so, and the folder opens.
    sendReportEmail(email(), reportFolder, desktop, prompter);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, "No e-mail program is set up on this computer. The report folder is "
                                      "opened so that you can attach report.pdf to a message yourself.");
    ASSERT_EQ(desktop.calls.size(), 1);
    EXPECT_EQ(desktop.calls[0].what, "openFolder");
    EXPECT_EQ(desktop.calls[0].target, reportFolder + "/Report");

    desktop.calls.clear();
    prompter.shown.clear();
    // Giving the fake desktop a handler for mail links is what separates this step from the one
    // before.
    desktop.applications["x-scheme-handler/mailto"] = "mail.desktop";
    // The real xdg-email has to be installed from here on, as the recorded target is its full
    // path. The checks above have run by then, whether or not the rest is skipped.
    if (!hasTool("xdg-email"))
        GTEST_SKIP() << "xdg-utils is not installed";
    sendReportEmail(email(), reportFolder, desktop, prompter);
    ASSERT_EQ(desktop.calls.size(), 1);
    EXPECT_EQ(desktop.calls[0].what, "startDetached");
    EXPECT_TRUE(desktop.calls[0].target.endsWith("/xdg-email"));
    EXPECT_EQ(desktop.calls[0].arguments, xdgEmailArguments(email()));
    EXPECT_TRUE(prompter.shown.isEmpty());

    desktop.calls.clear();
    // The program is there but fails to start, so the failed start is recorded first and the
    // opening of the folder second.
    desktop.succeed = false;
    sendReportEmail(email(), reportFolder, desktop, prompter);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].caption, "E-mail Report");
    EXPECT_TRUE(prompter.shown[0].text.startsWith("No e-mail program could be started."));
    ASSERT_EQ(desktop.calls.size(), 2);
    EXPECT_EQ(desktop.calls[1].what, "openFolder");
    EXPECT_EQ(desktop.calls[1].target, reportFolder + "/Report");
}

} // namespace
