#pragma once

#include "compat/program/file_time.hpp"

namespace sombrelk {

/// Mails the notice that a job started at `start` (UTC) has finished, when the e-mail settings ask for it and the job
/// took long enough; the output file goes with it when the job wrote one.
void send_completion_mail(const FILETIME& start, bool mail_when_done, bool file_written);

}  // namespace sombrelk
