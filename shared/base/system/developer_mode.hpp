#pragma once

namespace sombrelk {

/// Whether developers' diagnostics are on: the environment variable RUVO_ORGANISATION is "developer". Decided once.
bool is_developer_user();

/// The same, or RUVO_ORGANISATION is "partner".
bool is_developer_or_partner_user();

}  // namespace sombrelk
