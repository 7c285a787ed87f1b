// The stage both ads test files play on: every module reset, a recording device (no network or
// browser of the machine is used), English cards on a phone-sized screen, and frames that run only
// the scene graph (the stand-in's completions come from its host object's Update).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/ads/AdsStandIn.h"
#include "engine/core/Reset.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"

struct AdsFixture : ::testing::Test {
  Engine::RecordingDevice* device = nullptr;

  explicit AdsFixture(int width = 1080, int height = 2340) : width(width), height(height) {}

  void SetUp() override {
    Engine::ResetAll();
    Engine::Screen::SetSize(width, height);
    auto d = std::make_unique<Engine::RecordingDevice>();
    device = d.get();
    Engine::Device::Set(std::move(d));
    Engine::AdsStandIn::SetLanguage("en");
  }
  void TearDown() override { Engine::ResetAll(); }

  static void Frame() {
    Engine::Time::Advance(Engine::Time::FrameStepNanos());
    Engine::World::UpdateComponents();
    Engine::World::FlushDestroyed();
  }
  static void RunFor(double seconds) {
    std::int64_t end = Engine::Time::RealNanos() + static_cast<std::int64_t>(seconds * 1e9);
    while (Engine::Time::RealNanos() < end) Frame();
  }

 private:
  int width, height;
};
