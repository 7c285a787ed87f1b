// What the server makes of a PostgreSQL connection string before it connects or logs it.
#include <gtest/gtest.h>

#include "server/Store.h"

namespace {

// One remote host in a comma-separated list makes the whole string non-local, since libpq may try
// any of them. A hostaddr outweighs a loopback host, because it is the address libpq connects to.
// A string that cannot be parsed counts as not local.
TEST(PostgresConnection, OnlyLoopbackAndSocketsAreTrustedWithoutVerifiedTls) {
  struct Case {
    const char* connection;
    bool local;
  };
  const Case cases[] = {
      {"host=127.0.0.1 dbname=stats", true},
      {"host=localhost,/run/postgresql dbname=stats", true},
      {"hostaddr=::1 dbname=stats", true},
      {"postgresql://stats@127.0.0.1:5433/stats", true},
      {"host=db.internal dbname=stats", false},
      {"host=127.0.0.1,db.internal dbname=stats", false},
      {"postgresql://stats:pw@10.0.0.5/stats", false},
      {"host=127.0.0.1 hostaddr=192.0.2.1", false},
      {"not a connection string '", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Stats::IsLocalPostgres(c.connection), c.local) << c.connection;
}

TEST(PostgresConnection, DescriptionLeavesThePasswordOut) {
  for (const char* connection : {"host=db user=stats password=Sekr1t dbname=counts",
                                 "postgresql://stats:Sekr1t@db:5433/counts?sslmode=verify-full"}) {
    // Both spellings must come out as keyword pairs: the URL contains no "user=stats", yet the
    // description has to.
    const std::string text = Stats::DescribePostgresConnection(connection);
    EXPECT_EQ(text.find("Sekr1t"), std::string::npos) << text;
    EXPECT_NE(text.find("user=stats"), std::string::npos) << text;
    EXPECT_NE(text.find("dbname=counts"), std::string::npos) << text;
  }
  // With an unreadable string the password cannot be located, so a fixed text stands in for the
  // whole input.
  EXPECT_EQ(Stats::DescribePostgresConnection("password='unterminated"), "(a connection string that cannot be read)");
}

}  // namespace
