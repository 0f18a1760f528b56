#pragma once

// The creator, writer and receiver that make and show real messages.

#include "tessovex/messages/receiver.hpp"

namespace tessovex {

struct creator_settings {
  bool withTime = false;
  bool withThread = false;
  bool appendLineFeed = true;  ///< unless the text ends with one
};

class MessageCreator : public MessageCreatorBase {
 public:
  explicit MessageCreator(creator_settings settings) : settings_(settings) {}

  /// Gives none when memory runs out.
  std::unique_ptr<common::Message> create(message_level kind, std::u16string_view text) override;

 private:
  creator_settings settings_;
};

/// Output that fails is skipped in silence. The debugger's output is standard error.
class MessageWriter : public MessageWriterBase {
 public:
  explicit MessageWriter(writer_settings settings) : settings_(std::move(settings)) {}

  std::optional<writer_settings> settings() const override;
  void setSettings(const writer_settings& settings) override { settings_ = settings; }
  void write(std::u16string_view context, const common::Message& message) override;

 private:
  writer_settings settings_;
};

class MessageReceiver : public MessageReceiverTemplate {
 public:
  MessageReceiver(creator_settings creator, writer_settings writer)
      : MessageReceiverTemplate(std::make_shared<MessageCreator>(creator),
                                std::make_shared<MessageWriter>(std::move(writer))) {}
};

/// The one with default settings: level and text on standard output.
MessageReceiverBase& default_receiver();

}  // namespace tessovex
