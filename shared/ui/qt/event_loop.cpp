// Waiting for events and handing them out; jobs from other threads.

#include "ui/qt/detail/qt_core.hpp"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include "ui/qt/detail/conversions.hpp"
#include "ui/qt/detail/qt_core.hpp"

namespace sombrelk::qt {

bool qt_core::wait_and_dispatch() {
  // Objects given to deleteLater() wait for an outer event loop to regain control; with
  // processEvents() called directly they must be sent off by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (!quit_requested_) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  const bool quit = quit_requested_;
  // Clearing the flag lets one quit() end one loop; a later loop can run again.
  quit_requested_ = false;
  return !quit;
}

void qt_core::dispatch_pending() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void qt_core::post(std::function<void()> job) {
  // Queued, so the job runs later on the application's thread, even if posted from there.
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(job), Qt::QueuedConnection);
}

void qt_core::quit() {
  quit_requested_ = true;
  // Wakes a waiting processEvents(), which would otherwise not notice the flag.
  if (auto* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
    dispatcher->wakeUp();
}

void qt_core::watch_readable(int descriptor, std::function<void()> ready) {
  auto notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
  QObject::connect(notifier.get(), &QSocketNotifier::activated, std::move(ready));
  // Replaces any earlier notifier for this descriptor.
  notifiers_[descriptor] = std::move(notifier);
}

}  // namespace sombrelk::qt
