#pragma once
// A main window built and shown as at start-up, with boxes and beeps caught by the test.
#include "common/test_support.h"
#include "main_window/TfrmMain.h"

#include <gtest/gtest.h>
#include <memory>

class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    form = std::make_unique<TfrmMain>();
    form->show();
  }
  void TearDown() override { form.reset(); }

  test::BoxRecorder boxes;
  test::BeepCounter beeps;
  std::unique_ptr<TfrmMain> form;
};
