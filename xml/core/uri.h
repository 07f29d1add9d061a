#pragma once
// URI references after RFC 2396: splitting into components and checking them,
// resolving relative references, and converting between file names and
// "file" URIs.
//
// URIs are ASCII here: any other character makes a component invalid, so
// non-ASCII data must be percent-escaped. Nothing here raises for bad input.
//
// File names are POSIX paths ("/home/u/a b.xml" <-> "file:///home/u/a%20b.xml").
// Drive-letter and UNC names ("C:\Data\x.xml", "\\srv\share\x.xml") and the
// URIs that carry them ("file:///C:/Data/x.xml") convert in their own form,
// since files written elsewhere hold such addresses.

#include <string>
#include <string_view>

// The analyzer over strings of one width (std::string or std::u16string).
template <class TString>
class TUriAnalyzer {
 public:
  using TView = std::basic_string_view<typename TString::value_type>;

  // Splits text; on failure every component is cleared and false returned.
  bool Analyze(TView text);
  TString Compose() const;

  // present sets the flag. A present text that does not match its
  // production is cleared and false returned; an absent one is cleared.
  bool AssignScheme(TView text, bool present);
  bool AssignAuthority(TView text, bool present);
  bool AssignQuery(TView text, bool present);
  bool AssignFragment(TView text, bool present);
  bool AssignPath(TView text);

  const TString& Authority() const { return FAuthority; }
  const TString& Fragment() const { return FFragment; }
  const TString& Query() const { return FQuery; }
  const TString& Path() const { return FPath; }
  const TString& Scheme() const { return FScheme; }
  bool HasAuthority() const { return FHasAuthority; }
  bool HasFragment() const { return FHasFragment; }
  bool HasQuery() const { return FHasQuery; }
  bool HasScheme() const { return FHasScheme; }

 private:
  void Reset();

  TString FAuthority;
  TString FFragment;
  TString FQuery;
  TString FPath;
  TString FScheme;
  bool FHasAuthority = false;
  bool FHasFragment = false;
  bool FHasQuery = false;
  bool FHasScheme = false;
};

extern template class TUriAnalyzer<std::string>;
extern template class TUriAnalyzer<std::u16string>;

class TUriStrAnalyzer : public TUriAnalyzer<std::string> {};
class TUriWideStrAnalyzer : public TUriAnalyzer<std::u16string> {};

// absoluteURI: scheme ":" then a hierarchical or an opaque part.
bool IsAbsoluteUri(std::string_view text);
bool IsAbsoluteUri(std::u16string_view text);

// RFC 2396 section 5.2. False when either string is no URI reference or
// neither has a scheme, or when ".." climbs above the root.
bool ResolveRelativeUri(std::u16string_view base, std::u16string_view reference,
                        std::u16string& result);

// Options of FilenameToFileUri, combined with "|".
enum TFilenameToUriOption : unsigned {
  fuSetLocalhost = 1,       // "file://localhost" instead of "file://"
  fuPlainDriveLetters = 2,  // keep the drive colon instead of writing "%3a"
};

// The file name is taken byte by byte (its UTF-8 bytes here); every byte that
// is not unreserved is escaped. An empty name gives the prefix alone.
std::string FilenameToFileUri(std::string_view fileName, unsigned options = 0);

// False (all outputs empty) unless uri is a URI reference with the scheme
// "file" (any case). fragment and query keep their "#" and "?".
bool FileUriToFilename(std::string_view uri, std::string& fileName, std::string& authority,
                       std::string& fragment, std::string& query);
// The same for a wide URI, which must be ASCII (a leading U+FEFF is dropped).
bool FileUriToFilenameWide(std::u16string_view uri, std::string& fileName, std::string& authority,
                           std::string& fragment, std::string& query);
