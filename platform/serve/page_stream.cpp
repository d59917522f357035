// SPDX-License-Identifier: MIT
#include "platform/serve/page_stream.h"

#include <openssl/evp.h>

#include <utility>

namespace veltrane::serve {

namespace {

// Writes Server-Sent Events and decides which one a page gets next. Each call of Next returns the
// first thing due, in the order warning, picture, run state, record, "alive", or sleeps until the
// feed has news and looks again. What was sent is kept in the object, so each connection needs its
// own.
std::string Base64(const std::vector<std::uint8_t>& bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                     static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace

std::string EventText(std::string_view name, std::string_view run, std::uint64_t id,
                      std::string_view data) {
  std::string text;
  text.reserve(data.size() + 64);
  text.append("event: ").append(name).append("\nid: ").append(run).append("-");
  // The data goes on one line, so it must hold no line break.
  text.append(std::to_string(id)).append("\ndata: ").append(data).append("\n\n");
  return text;
}

PageStream::PageStream(const LiveFeed& feed, std::function<StreamPicture()> picture,
                       PageStreamTiming timing, std::uint64_t resume, std::string warning)
    : feed_(feed),
      picture_(std::move(picture)),
      timing_(timing),
      record_(resume),
      warning_(std::move(warning)) {
  if (record_ == 0) {
    // One back, so that the latest record itself is sent first: with 7 the latest, the stream
    // resumes after 6.
    if (const auto latest = feed_.LatestValues()) record_ = latest->number - 1;
  }
}

std::optional<std::string> PageStream::Picture() {
  const StreamPicture picture = picture_();
  // Moves on even when no PNG was made, so a failed frame is not tried again; an older picture
  // never moves it back.
  frame_ = std::max(frame_, picture.frame);
  picture_at_ = std::chrono::steady_clock::now();
  if (!picture.png) return std::nullopt;
  return EventText("screen", feed_.Run(), record_,
                   R"({"frame":)" + std::to_string(picture.frame) + R"(,"png":")" +
                       Base64(*picture.png) + "\"}");
}

std::optional<std::string> PageStream::Next() {
  if (!warning_.empty())
    return EventText("warning", feed_.Run(), record_, std::exchange(warning_, {}));
  for (bool waited = false;; waited = true) {
    if (feed_.Closed()) return std::nullopt;
    const auto frame = feed_.LatestFrame();
    const bool frame_new = frame && frame->number > frame_;
    const auto since_picture = std::chrono::steady_clock::now() - picture_at_;
    if (frame_new && since_picture >= timing_.picture_interval) {
      if (auto text = Picture()) return text;
    }
    const int going = feed_.RunGoing() ? 1 : 0;
    // Starts at -1, so the first comparison always differs and a new page learns the state.
    if (going != run_going_) {
      run_going_ = going;
      return EventText("run", feed_.Run(), record_, going ? "going" : "menu");
    }
    if (const auto event = feed_.WaitForValue(record_, 0)) {
      // A gap after the first record ends the stream: after 6, getting 9 means 7 and 8 are lost.
      if (joined_ && event->number != record_ + 1) return std::nullopt;
      joined_ = true;
      record_ = event->number;
      return EventText("values", feed_.Run(), record_, event->Json());
    }
    // A frame held back by the interval is no quiet spell, so it brings no "alive".
    if (waited && !frame_new) {
      if (!feed_.Responsive(timing_.stuck)) return std::string();
      return EventText("alive", feed_.Run(), record_, std::to_string(record_));
    }
    // Until the next picture is due, or the next record, or for a while without either.
    const auto wait = frame_new
                          ? std::chrono::duration<double>(timing_.picture_interval - since_picture)
                          : std::chrono::duration<double>(timing_.alive_seconds);
    // Waits past the newest frame seen, not the last sent, so a held-back frame is not news again:
    // 30 ms after a picture, it sleeps up to 70 of the 100 ms.
    feed_.WaitForNews(frame ? frame->number : frame_, record_, wait.count());
  }
}

}  // namespace veltrane::serve
