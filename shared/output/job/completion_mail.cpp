/*
 * Decides whether a finished job deserves a mail and, if so, writes it. The setting and the
 * elapsed time are checked before any connection is made; after that the message is opened, filled
 * part by part and closed, in that order.
 */
#include "output/job/detail/completion_mail.hpp"

#include <algorithm>
#include <string>

#include "base/files/file_names.hpp"
#include "base/program/program_identification.hpp"
#include "base/project/project_settings.hpp"
#include "base/settings_view.hpp"
#include "base/system/system_information.hpp"
#include "base/time/time_stamps.hpp"
#include "output/files/detail/output_files.hpp"
#include "output/mail/detail/smtp.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

constexpr std::uint64_t ticks_per_second = 10'000'000;

bool mail_wanted(bool mail_when_done) {
  switch (Ruvoinstellingen.Emailgegevens.email_variant) {
    case email_variant_type::after_each_task:
      return true;
    // In this variant the caller's flag decides; with any setting not listed here no mail is sent.
    case email_variant_type::after_damage_stability:
      return mail_when_done;
    default:
      return false;
  }
}

}  // namespace

void send_completion_mail(const FILETIME& start, bool mail_when_done, bool file_written) {
  if (!mail_wanted(mail_when_done)) return;
  const auto& mail = Ruvoinstellingen.Emailgegevens;
  const std::uint64_t elapsed = (now_utc_time_stamp().ticks() - start.ticks()) / ticks_per_second;
  // Whole seconds are compared with the minimum in minutes: with a minimum of 5, a job of 299.9
  // seconds counts as 299, stays below 300 and sends nothing. A negative minimum counts as 0, as
  // it would otherwise turn into a huge unsigned number.
  if (elapsed < 60ULL * static_cast<std::uint64_t>(
                            std::max(mail.minimum_printtijd_voordat_een_email_verstuurd_wordt_in_minuut, 0)))
    return;
  const std::string subject = "Ruvo module " + program_name + " has finished printing.";
  // If the message cannot be opened, the notice is dropped silently, and the job's result is not
  // affected.
  if (!smtp_open_message(mail_server(), mail_sender(), mail_recipient(), subject)) return;
  smtp_text_part("User: " + get_user_name() + ", computer: " + get_computer_name() + ".");
  const std::string project = current_settings_view().project_description();
  if (!project.empty()) smtp_text_part("Ruvo project name: " + project + ".");
  if (file_written) {
    const std::string name = PRS_output_file_name();
    smtp_text_part("See attached output file " + split_path(name).name + ".");
    smtp_attach_file(name);
  } else {
    smtp_text_part("There is no attachment, because the output was not send to file.");
  }
  smtp_close_message();
}

}  // namespace sombrelk
