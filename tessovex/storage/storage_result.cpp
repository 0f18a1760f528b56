/*
 * Translates system error numbers into storage codes, and storage codes into the names that are
 * printed for them. The lookups are linear searches through constant tables, which hold no state
 * and need no setup. A code that a table lacks gives an empty name, which `CSSFile` takes as the
 * sign to print the number instead. Names come from two tables, one for opening and one for
 * committing, so the same code can have a name in one case and none in the other.
 */
#include "tessovex/storage/storage_result.hpp"

#include <algorithm>
#include <cerrno>
#include <span>
#include <utility>

namespace tessovex {
namespace {

// `name` views a string literal, so the views handed out stay valid for the whole run.
struct named_result {
  storage_result result;
  std::string_view name;
};

// `#result` takes the argument as it is spelled, before any macro in it is expanded, so the
// printed name matches the identifier in the table.
#define NAMED(result) \
  named_result { result, #result }

// Used for failures of both `Create` and `Open`. A code added here is printed by name from then
// on; its place in the list does not matter as long as it occurs once.
constexpr named_result open_results[] = {NAMED(STG_E_INVALIDFUNCTION),
                                         NAMED(STG_E_FILENOTFOUND),
                                         NAMED(STG_E_PATHNOTFOUND),
                                         NAMED(STG_E_TOOMANYOPENFILES),
                                         NAMED(STG_E_ACCESSDENIED),
                                         NAMED(STG_E_INVALIDHANDLE),
                                         NAMED(STG_E_INSUFFICIENTMEMORY),
                                         NAMED(STG_E_INVALIDPOINTER),
                                         NAMED(STG_E_NOMOREFILES),
                                         NAMED(STG_E_DISKISWRITEPROTECTED),
                                         NAMED(STG_E_SEEKERROR),
                                         NAMED(STG_E_WRITEFAULT),
                                         NAMED(STG_E_READFAULT),
                                         NAMED(STG_E_SHAREVIOLATION),
                                         NAMED(STG_E_LOCKVIOLATION),
                                         NAMED(STG_E_FILEALREADYEXISTS),
                                         NAMED(STG_E_INVALIDPARAMETER),
                                         NAMED(STG_E_MEDIUMFULL),
                                         NAMED(STG_E_PROPSETMISMATCHED),
                                         NAMED(STG_E_ABNORMALAPIEXIT),
                                         NAMED(STG_E_INVALIDHEADER),
                                         NAMED(STG_E_INVALIDNAME),
                                         NAMED(STG_E_UNKNOWN),
                                         NAMED(STG_E_UNIMPLEMENTEDFUNCTION),
                                         NAMED(STG_E_INVALIDFLAG),
                                         NAMED(STG_E_INUSE),
                                         NAMED(STG_E_NOTCURRENT),
                                         NAMED(STG_E_REVERTED),
                                         NAMED(STG_E_CANTSAVE),
                                         NAMED(STG_E_OLDFORMAT),
                                         NAMED(STG_E_OLDDLL),
                                         NAMED(STG_E_SHAREREQUIRED),
                                         NAMED(STG_E_NOTFILEBASEDSTORAGE),
                                         NAMED(STG_E_EXTANTMARSHALLINGS),
                                         NAMED(STG_E_DOCFILECORRUPT),
                                         NAMED(STG_E_BADBASEADDRESS),
                                         NAMED(STG_E_DOCFILETOOLARGE),
                                         NAMED(STG_E_NOTSIMPLEFORMAT),
                                         NAMED(STG_E_INCOMPLETE),
                                         NAMED(STG_E_TERMINATED),
                                         NAMED(STG_E_STATUS_COPY_PROTECTION_FAILURE),
                                         NAMED(STG_E_CSS_AUTHENTICATION_FAILURE),
                                         NAMED(STG_E_CSS_KEY_NOT_PRESENT),
                                         NAMED(STG_E_CSS_KEY_NOT_ESTABLISHED),
                                         NAMED(STG_E_CSS_SCRAMBLED_SECTOR),
                                         NAMED(STG_E_CSS_REGION_MISMATCH),
                                         NAMED(STG_E_RESETS_EXHAUSTED)};

// Much shorter than the table above. A commit that fails with STG_E_WRITEFAULT, for instance,
// finds no name here and is printed as unknown result -2147287011, which is 0x8003001D as a signed
// number.
constexpr named_result commit_results[] = {NAMED(E_PENDING),
                                           NAMED(STG_E_TOOMANYOPENFILES),
                                           NAMED(STG_E_INVALIDPARAMETER),
                                           NAMED(STG_E_MEDIUMFULL),
                                           NAMED(STG_E_INVALIDFLAG),
                                           NAMED(STG_E_NOTCURRENT),
                                           NAMED(STG_E_REVERTED),
                                           NAMED(STG_S_MULTIPLEOPENS),
                                           NAMED(STG_S_CONSOLIDATIONFAILED),
                                           NAMED(STG_S_CANNOTCONSOLIDATE)};

#undef NAMED

// Several numbers may share a code, as ENOSPC, EDQUOT and EFBIG do, so the way back is not unique.
// No number occurs twice, so the order is free. EWOULDBLOCK is what a lock that does not wait
// reports when another holder is in the way. ENOENT becomes a missing path, not a missing file;
// `CSSFile::Open` looks for the file itself before it gets this far.
constexpr std::pair<int, storage_result> errno_results[] = {
    {ENOENT, STG_E_PATHNOTFOUND},        {ENOTDIR, STG_E_PATHNOTFOUND},      {EMFILE, STG_E_TOOMANYOPENFILES},
    {ENFILE, STG_E_TOOMANYOPENFILES},    {EACCES, STG_E_ACCESSDENIED},       {EPERM, STG_E_ACCESSDENIED},
    {EISDIR, STG_E_ACCESSDENIED},        {ENOMEM, STG_E_INSUFFICIENTMEMORY}, {EROFS, STG_E_DISKISWRITEPROTECTED},
    {EWOULDBLOCK, STG_E_SHAREVIOLATION}, {ENOLCK, STG_E_LOCKVIOLATION},      {EEXIST, STG_E_FILEALREADYEXISTS},
    {EINVAL, STG_E_INVALIDPARAMETER},    {ENOSPC, STG_E_MEDIUMFULL},         {EDQUOT, STG_E_MEDIUMFULL},
    {EFBIG, STG_E_MEDIUMFULL},           {ENAMETOOLONG, STG_E_INVALIDNAME},  {ELOOP, STG_E_INVALIDNAME}};

std::string_view name_in(std::span<const named_result> table, storage_result result) {
  // Compares only the `result` member, through the projection.
  const auto found = std::ranges::find(table, result, &named_result::result);
  return found == table.end() ? "" : found->name;
}

}  // namespace

// The caller picks `otherwise` to suit its task. EIO is not in the table, so it becomes
// STG_E_READFAULT while opening and STG_E_WRITEFAULT while committing.
storage_result result_of_errno(int error, storage_result otherwise) {
  for (const auto& [number, result] : errno_results) {
    if (number == error) return result;
  }
  return otherwise;
}

// S_OK is in neither table and would give an empty name; the printing functions return before they
// ask.
std::string_view open_result_name(storage_result result) { return name_in(open_results, result); }
std::string_view commit_result_name(storage_result result) { return name_in(commit_results, result); }

}  // namespace tessovex
