// The team server's address: which links get certificate checking, and what is kept of an address.
#include "support/error.h"
#include "team/teamurl.h"

#include <gtest/gtest.h>

namespace {

using tavistra::ConnectionOption;

QString optionOf(const QList<ConnectionOption>& options, const char* keyword) {
    for (const ConnectionOption& option : options)
        if (option.first == QLatin1String(keyword))
            return option.second;
    return QStringLiteral("(unset)");
}

TEST(TeamUrl, RemoteServersGetCertificateCheckingUnlessTheAddressChooses) {
    struct Case {
        const char* url;
        const char* sslmode;
    };
    for (const Case& c : {
             Case{"postgresql:///tavistra?host=/tmp/pg", "(unset)"},
             Case{"postgresql://localhost/tavistra", "(unset)"},
             Case{"postgresql://127.0.0.1:5433/tavistra", "(unset)"},
             Case{"postgresql://db.example.com/tavistra", "verify-full"},
             Case{"postgresql://localhost,db.example.com/tavistra", "verify-full"},
             Case{"postgresql://db.example.com/tavistra?sslmode=require", "require"},
             Case{"host=db.example.com dbname=tavistra", "verify-full"},
             Case{"host=/var/run/postgresql dbname=tavistra", "(unset)"},
             Case{"dbname=tavistra hostaddr=10.0.0.5", "verify-full"},
         }) {
        const QList<ConnectionOption> options = tavistra::teamConnectionOptions(QString::fromLatin1(c.url));
        EXPECT_EQ(optionOf(options, "sslmode"), QLatin1String(c.sslmode)) << c.url;
        EXPECT_NE(optionOf(options, "connect_timeout"), QLatin1String("(unset)")) << c.url;
    }
}

TEST(TeamUrl, PasswordIsNeverKept) {
    struct Case {
        const char* url;
        const char* kept;
    };
    for (const Case& c : {
             Case{"postgresql://anna:s3cret@db.example.com/tavistra",
                  "postgresql://anna@db.example.com/tavistra"},
             Case{"postgresql://db.example.com/tavistra?password=s3cret&sslmode=require",
                  "postgresql://db.example.com/tavistra?sslmode=require"},
             Case{"postgresql:///tavistra?host=/tmp/pg", "postgresql:///tavistra?host=/tmp/pg"},
             Case{"host=db.example.com password='s3 cret' dbname=tavistra",
                  "dbname='tavistra' host='db.example.com'"},
         }) {
        const QString kept = tavistra::teamUrlWithoutPassword(QString::fromLatin1(c.url));
        EXPECT_FALSE(kept.contains(QLatin1String("s3"))) << c.url;
        EXPECT_EQ(kept, QLatin1String(c.kept)) << c.url;
    }
}

TEST(TeamUrl, AnAddressLibpqCannotReadIsRefused) {
    EXPECT_THROW(tavistra::teamConnectionOptions(QStringLiteral("host='unclosed")), tavistra::Error);
}

} // namespace
