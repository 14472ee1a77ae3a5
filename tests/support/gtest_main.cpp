// The main of every GoogleTest binary: a QCoreApplication for the Qt code
// under test and a private HOME and XDG folders for the whole run.

#include "TestEnvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Fails the run at once when the private folders could not be made, rather
// than letting tests touch the real user's files.
class IsolatedEnvironment : public ::testing::Environment {
public:
    explicit IsolatedEnvironment(const TestEnvironment &environment) : environment_(environment) { }

    void SetUp() override { ASSERT_TRUE(environment_.isValid()) << environment_.error().toStdString(); }

private:
    const TestEnvironment &environment_;
};

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The folders are set before the application exists, so nothing Qt
    // reads at start-up sees the real user's ones; they are removed when
    // main returns.
    const TestEnvironment environment;
    QCoreApplication app(argc, argv);
    ::testing::AddGlobalTestEnvironment(new IsolatedEnvironment(environment)); // gtest owns it
    return RUN_ALL_TESTS();
}
