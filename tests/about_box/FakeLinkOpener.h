#pragma once
// Stands in for the desktop while it lives: records every address handed over and answers with a
// chosen result (33, success, unless told otherwise). Also pins system error texts to the C
// locale's English so that messages compare exactly.
#include "about_box/LinkOpener.h"

#include <QString>
#include <QStringList>
#include <clocale>
#include <string>

namespace test {

class FakeLinkOpener {
public:
  explicit FakeLinkOpener(int result = about_box::kLinkOpened) : result_(result) {
    messages_ = std::setlocale(LC_MESSAGES, nullptr);
    std::setlocale(LC_MESSAGES, "C");
    previous_ = about_box::SetLinkOpener([this](const QString& address) {
      opened_.append(address);
      return result_;
    });
  }
  ~FakeLinkOpener() {
    about_box::SetLinkOpener(std::move(previous_));
    std::setlocale(LC_MESSAGES, messages_.c_str());
  }
  FakeLinkOpener(const FakeLinkOpener&) = delete;
  FakeLinkOpener& operator=(const FakeLinkOpener&) = delete;

  void SetResult(int result) { result_ = result; }
  const QStringList& Opened() const { return opened_; }

private:
  int result_;
  QStringList opened_;
  about_box::LinkOpener previous_;
  std::string messages_;
};

} // namespace test
