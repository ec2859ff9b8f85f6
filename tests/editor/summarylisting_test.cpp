/*
 * Checks the summary list built from a report held in memory: a bold heading per section, then the
 * marked observations, each followed by an empty string. One set of documents is listed three
 * times, first unfiltered and then for two severities, so the expected lists differ only through
 * the filter.
 */
#include "editor/summarylisting.h"
#include "store/reportdocuments.h"

#include <gtest/gtest.h>

namespace tavistra {
namespace {

TEST(SummaryListing, OneHeadingPerSectionWithItsMarkedObservations) {
    ReportDocuments documents;
    // The line break is written as character references because an XML parser turns a literal CR
    // LF into a single LF.
    documents.section(1).loadFromData(R"(<?xml version="1.0"?>
<Section name="Roofing">
	<General><Component name="G"><Narrative addsum="yes">not an observation</Narrative></Component></General>
	<Observations>
		<Component name="Flashing">
			<Narrative name="a" addsum="yes" severity="repair">Loose flashing&#13;&#10;at the chimney</Narrative>
			<Narrative name="b" addsum="Yes">capital Yes is no</Narrative>
		</Component>
		<Component><Narrative addsum="yes"/></Component>
		<Component name="Gutters"><Narrative name="c" chk="no" addsum="yes">Gutters sag</Narrative></Component>
	</Observations>
</Section>)");
    documents.section(2).loadFromData(R"(<Section name="Exterior"><Observations>
		<Component name="Siding"><Narrative addsum="no">none</Narrative></Component></Observations></Section>)");
    documents.section(3).loadFromData(R"(<Section name="Structure"><General/></Section>)");
    documents.section(9).loadFromData(R"(<Section name="Interior"><Observations>
		<Component name="Stairs"><Narrative addsum="yes" severity="safety">Handrail missing</Narrative></Component></Observations></Section>)");
    const QString bold(QChar(2));
    EXPECT_EQ(summaryListing(documents),
              QStringList({bold + "Roofing" + bold, "Loose flashing\r\nat the chimney", "", "", "",
                           "Gutters sag", "", bold + "Interior" + bold, "Handrail missing", ""}));
    // Filtered by severity: a section without such items has no heading either.
    EXPECT_EQ(summaryListing(documents, Severity::Safety),
              QStringList({bold + "Interior" + bold, "Handrail missing", ""}));
    // None selects the items without a severity attribute, here the empty narrative and the
    // gutters. Interior loses its heading because its only item is marked safety.
    EXPECT_EQ(summaryListing(documents, Severity::None),
              QStringList({bold + "Roofing" + bold, "", "", "Gutters sag", ""}));
}

} // namespace
} // namespace tavistra
