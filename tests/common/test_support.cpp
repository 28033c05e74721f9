#include "common/test_support.h"

#include "platform/ui/Beep.h"

namespace test {

BoxRecorder::BoxRecorder() {
  previous_ = platform::SetBoxInterceptor([this](const platform::BoxRequest& request) {
    seen_.push_back(request);
    if (auto fn = std::exchange(whileOpen_, nullptr))
      fn();
    if (!answers_.empty()) {
      const auto answer = answers_.front();
      answers_.pop_front();
      return answer;
    }
    return request.kind == platform::BoxKind::Confirm ? platform::BoxAnswer::Cancel
                                                      : platform::BoxAnswer::Ok;
  });
}

BoxRecorder::~BoxRecorder() {
  platform::SetBoxInterceptor(std::move(previous_));
}

BeepCounter::BeepCounter() {
  previous_ = platform::SetBeepHook([this] { ++count_; });
}

BeepCounter::~BeepCounter() {
  platform::SetBeepHook(std::move(previous_));
}

} // namespace test
