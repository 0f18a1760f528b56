#pragma once

// Code with something to report hands it to a receiver, whose creator makes a message and whose writer shows it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "tessovex/messages/message.hpp"

namespace tessovex {

/// With any other number a writer only writes its log file.
enum class writer_mode : int32_t { console, console_and_logger, debugger, console_only };

struct writer_settings {
  writer_mode mode = writer_mode::console;
  std::u16string name;  ///< shown in brackets before each message
  bool suppressDebug = false;
  std::u16string logFile;  ///< if not empty, each message is appended to it as well
};

class MessageCreatorBase {
 public:
  virtual ~MessageCreatorBase() = default;
  /// May give none.
  virtual std::unique_ptr<common::Message> create(message_level kind, std::u16string_view text) = 0;
};

class MessageWriterBase {
 public:
  virtual ~MessageWriterBase() = default;
  virtual std::optional<writer_settings> settings() const = 0;
  virtual void setSettings(const writer_settings& settings) = 0;
  virtual void write(std::u16string_view context, const common::Message& message) = 0;
};

class MessageReceiverBase {
 public:
  virtual ~MessageReceiverBase() = default;
  virtual std::unique_ptr<common::Message> createMessage(message_level kind, std::u16string_view text) = 0;
  virtual void writeMessage(std::u16string_view context, const common::Message& message) = 0;
  virtual std::shared_ptr<MessageCreatorBase> creator() const = 0;
  virtual std::shared_ptr<MessageWriterBase> writer() const = 0;
};

/// Leaves the work to its creator and its writer, where it has them.
class DelegatingMessageReceiver : public MessageReceiverBase {
 public:
  std::unique_ptr<common::Message> createMessage(message_level kind, std::u16string_view text) override {
    const auto delegate = creator();
    return delegate ? delegate->create(kind, text) : nullptr;
  }

  void writeMessage(std::u16string_view context, const common::Message& message) override {
    if (const auto delegate = writer()) delegate->write(context, message);
  }
};

/// Shares a creator and a writer with whoever else holds them.
class MessageReceiverTemplate : public DelegatingMessageReceiver {
 public:
  MessageReceiverTemplate(std::shared_ptr<MessageCreatorBase> creator, std::shared_ptr<MessageWriterBase> writer)
      : creator_(std::move(creator)), writer_(std::move(writer)) {}

  std::shared_ptr<MessageCreatorBase> creator() const override { return creator_; }
  std::shared_ptr<MessageWriterBase> writer() const override { return writer_; }

 private:
  std::shared_ptr<MessageCreatorBase> creator_;
  std::shared_ptr<MessageWriterBase> writer_;
};

class DummyMessageCreator : public MessageCreatorBase {
 public:
  std::unique_ptr<common::Message> create(message_level, std::u16string_view) override { return nullptr; }
};

class DummyMessageWriter : public MessageWriterBase {
 public:
  std::optional<writer_settings> settings() const override { return std::nullopt; }
  void setSettings(const writer_settings&) override {}
  void write(std::u16string_view, const common::Message&) override {}
};

/// Swallows everything.
class DummyMessageReceiver : public MessageReceiverTemplate {
 public:
  DummyMessageReceiver()
      : MessageReceiverTemplate(std::make_shared<DummyMessageCreator>(), std::make_shared<DummyMessageWriter>()) {}
};

}  // namespace tessovex
