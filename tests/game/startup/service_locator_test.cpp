/*
 * Checks how ServiceLocator keys, adds and removes its entries, using components derived from
 * Service<T>. Enabling such a component enters it under T; disabling it, deactivating its object
 * or unloading its scene takes the entry out. The locator is reached through static calls, so the
 * tests create and toggle components in scenes, then look at lookups, exception texts and the
 * error log.
 */
#include "game/startup/Service.h"
#include "game/startup/ServiceLocator.h"

#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>

using engine::GameObject;
using engine::LogLevel;
using engine::testing::EngineTest;

class ProbeService : public Service<ProbeService> {
public:
    int Id = 0;
};

class DerivedProbe : public ProbeService {};

namespace {

// Takes a plain function pointer, so the lambdas passed in cannot capture; static locator calls
// need nothing more. An exception of another type is not caught here and fails the test.
std::string ErrorOf(void (*call)()) {
    try {
        call();
    } catch (const engine::Exception& e) {
        return e.what();
    }
    return "no error";
}

class ServiceLocatorTest : public EngineTest {};

TEST_F(ServiceLocatorTest, MessagesNameTheExactType) {
    EXPECT_EQ(ErrorOf([] { ServiceLocator::GetService<ProbeService>(); }), "Service ProbeService not found");
    EXPECT_EQ(ErrorOf([] { ServiceLocator::UnRegisterService<ProbeService>(); }),
              "Service ProbeService wasn't registered");
    ProbeService* first = nullptr;
    World.LoadScene("S", [&] { first = &GameObject::Create("a").AddComponent<ProbeService>(); });
    // Registering the very instance already held is refused too, because the check is on the key.
    // The entry stays as it was.
    EXPECT_EQ(ErrorOf([] {
                  ServiceLocator::RegisterService<ProbeService>(ServiceLocator::GetService<ProbeService>());
              }),
              "Service ProbeService already registered");
    EXPECT_EQ(&ServiceLocator::GetService<ProbeService>(), first);
}

TEST_F(ServiceLocatorTest, KeyIsTheTypeArgumentNotTheRunTimeType) {
    World.LoadScene("S", [] { GameObject::Create("a").AddComponent<DerivedProbe>(); });
    // DerivedProbe registers through Service<ProbeService>, so only ProbeService finds it.
    EXPECT_NO_THROW(ServiceLocator::GetService<ProbeService>());
    // The lookup goes by the exact type argument, so a base class entry does not answer for the
    // derived type.
    EXPECT_THROW(ServiceLocator::GetService<DerivedProbe>(), engine::Exception);
}

TEST_F(ServiceLocatorTest, EnableDisableEnableLeavesOneRegistration) {
    ProbeService* probe = nullptr;
    World.LoadScene("S", [&] { probe = &GameObject::Create("a").AddComponent<ProbeService>(); });
    probe->SetEnabled(false);
    EXPECT_THROW(ServiceLocator::GetService<ProbeService>(), engine::Exception);
    probe->SetEnabled(true);
    probe->GetGameObject().SetActive(false);
    probe->GetGameObject().SetActive(true);
    EXPECT_EQ(&ServiceLocator::GetService<ProbeService>(), probe);
    // A second registration without a removal in between would have logged an "already registered"
    // error.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(ServiceLocatorTest, SceneUnloadTakesTheServiceOut) {
    World.LoadScene("S", [] { GameObject::Create("a").AddComponent<ProbeService>(); });
    World.LoadScene("Other", [] {});
    EXPECT_THROW(ServiceLocator::GetService<ProbeService>(), engine::Exception);
}

TEST_F(ServiceLocatorTest, SecondServiceOfATypeFailsAndRemovalIsByTypeAlone) {
    ProbeService* first = nullptr;
    ProbeService* second = nullptr;
    World.LoadScene("S", [&] {
        first = &GameObject::Create("first").AddComponent<ProbeService>();
        second = &GameObject::Create("second").AddComponent<ProbeService>();
    });
    // The failure is logged with the object's name in front, and the scene still loads.
    EXPECT_TRUE(Logs().Contains("second: Service ProbeService already registered", LogLevel::Error));
    EXPECT_EQ(&ServiceLocator::GetService<ProbeService>(), first);

    second->SetEnabled(false); // removes the first one's entry
    EXPECT_THROW(ServiceLocator::GetService<ProbeService>(), engine::Exception);
    // The entry is already gone, so this removal finds nothing under the type and logs an error.
    first->SetEnabled(false);
    EXPECT_TRUE(Logs().Contains("first: Service ProbeService wasn't registered", LogLevel::Error));
}

} // namespace
