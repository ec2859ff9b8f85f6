/*
 * Feeds the house load calculation with the texts a user would type and checks the amperes, the
 * sentence built from them and the error for a bad number. Small builders start from default
 * inputs and change the fields a case is about, so the remaining load stays at its default.
 */
#include "support/error.h"
#include "tools/serviceload.h"

#include <gtest/gtest.h>

namespace tavistra {
namespace {

struct LoadCase {
    const char* what;
    ServiceLoadInputs inputs;
    const char* message;
};

ServiceLoadInputs area(const char* squareFeet) {
    ServiceLoadInputs inputs;
    inputs.squareFootage = squareFeet;
    return inputs;
}

ServiceLoadInputs withAppliances() {
    ServiceLoadInputs inputs = area("1500");
    inputs.stove = inputs.dryer = inputs.waterHeater = true;
    return inputs;
}

// The area keeps its default here, so the stoves come on top of the default 20.8 A.
ServiceLoadInputs withStoves(const char* count) {
    ServiceLoadInputs inputs;
    inputs.additionalStoves = count;
    return inputs;
}

ServiceLoadInputs withSauna(const char* amps) {
    ServiceLoadInputs inputs;
    inputs.sauna = amps;
    return inputs;
}

TEST(ServiceLoad, TotalsAsTheCalculatorShowsThem) {
    // The area gives 5000 W up to 1000 sq ft and 1000 W more for each further 1000 begun. Watts
    // are divided by 240: 7000 / 240 = 29.17, shown as 29.2. Special loads are already in amperes
    // and are added afterwards: 20.83 + 12.5 = 33.33.
    const LoadCase cases[] = {
        {"defaults: 5000 W", {}, "Total of house load is 20.8 amps."},
        {"1001 sq ft: 6000 W", area("1001"), "Total of house load is 25.0 amps."},
        {"2000 sq ft: 6000 W", area("2000"), "Total of house load is 25.0 amps."},
        {"2001 sq ft: 7000 W", area("2001"), "Total of house load is 29.2 amps."},
        {"999 sq ft counts like 1000", area("999"), "Total of house load is 20.8 amps."},
        {"1500 sq ft, stove, dryer, water heater: 13750 W", withAppliances(),
         "Total of house load is 57.3 amps."},
        {"two more stoves add 12.5 A", withStoves("2"), "Total of house load is 33.3 amps."},
        {"12.5 A sauna", withSauna("12.5"), "Total of house load is 33.3 amps."},
        {"a lone point adds nothing", withSauna("."), "Total of house load is 20.8 amps."},
        {"an empty special load adds nothing", withSauna(""), "Total of house load is 20.8 amps."},
    };
    for (const LoadCase& c : cases)
        EXPECT_EQ(serviceLoadMessage(serviceLoadAmps(c.inputs)), c.message) << c.what;
}

TEST(ServiceLoad, SpecialLoadsAddExactAmperes) {
    ServiceLoadInputs inputs;
    const double base = serviceLoadAmps(inputs);
    inputs.furnace = "12.5";
    inputs.other = "0.25";
    // Taking the difference removes the default load. The function returns unrounded amperes, so
    // the 0.25 is kept. Rounding to one decimal belongs to the message.
    EXPECT_DOUBLE_EQ(serviceLoadAmps(inputs) - base, 12.75);
}

TEST(ServiceLoad, WholeNumbersAreRequiredForAreaAndStoves) {
    for (const auto& [inputs, text] : {std::pair{area("1.5"), "'1.5' is not a valid integer value"},
                                       std::pair{area(""), "'' is not a valid integer value"},
                                       std::pair{withStoves("2."), "'2.' is not a valid integer value"}}) {
        try {
            serviceLoadAmps(inputs);
            // Without this line a call that throws nothing would pass unnoticed.
            ADD_FAILURE() << "no error for " << text;
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), text);
        }
    }
}

} // namespace
} // namespace tavistra
