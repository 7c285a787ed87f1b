// A new game of the test room on an in-memory store, with the room's faces built as a scene tree.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"
#include "karv/settings/GameSettings.h"
#include "tests/karv/testroom/TestRoom.h"
#include "engine/core/Reset.h"

class RoomFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::ResetAll();
    model = TestRoom::NewModel(false);
    TestRoom::BuildFaces(root);
  }

  Engine::SceneObject& Object(const char* path) {
    Engine::SceneObject* object = root.Find(path);
    if (!object) ADD_FAILURE() << "no object " << path;
    return object ? *object : root;
  }

  Engine::SceneObject root{"Faces"};
  std::unique_ptr<Karv::RoomModel> model;
};
