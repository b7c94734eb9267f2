// main() of the server tests: the application object the client library
// needs, and the PostgreSQL cluster stopped after the last test.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "ServerFixture.h"

namespace {
class TClusterEnvironment : public testing::Environment {
public:
    void TearDown() override { servertest::TPostgresCluster::Get().Stop(); }
};
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new TClusterEnvironment);
    return RUN_ALL_TESTS();
}
