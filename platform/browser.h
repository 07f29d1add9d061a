#pragma once
// The embedded browser as the displays see it: navigate to an address, or
// write a whole page as the current document. The interface is plain so
// that the displays' logic builds and is tested without a browser engine;
// CreateBrowser makes the real one over Qt WebEngine.

#include <functional>
#include <memory>
#include <string>

class QWidget;

class TVekBrowser {
 public:
  virtual ~TVekBrowser() = default;
  // An address as the displays hold it: a URL, or an absolute file name,
  // which stands for its file URL.
  virtual void Navigate(const std::u16string& address) = 0;
  // Whether there is a current document to write into.
  virtual bool HasDocument() const = 0;
  // Replaces the current document by the page, written in one piece and
  // closed. Nothing happens without a current document.
  virtual void WriteDocument(const std::u16string& page) = 0;
  // The widget that shows the pages; none for a browser without a view.
  virtual QWidget* Widget() { return nullptr; }

  // Runs a script of the program's own in the current page, in a world of
  // its own where the page's scripts cannot reach it; done receives the
  // script's result as text (empty for none). done is never called once the
  // browser is gone. A browser without pages calls nothing.
  using TScriptDone = std::function<void(const std::u16string& result)>;
  virtual void RunScript(const std::u16string& script, TScriptDone done) {
    (void)script;
    (void)done;
  }
  // The address of the page shown (empty for none or a written page).
  virtual std::u16string Address() const { return {}; }
  // Prints the page shown as the browser prints it, into a PDF file; done
  // receives whether the file was written. A browser without pages answers
  // false at once.
  using TPrintDone = std::function<void(bool ok)>;
  virtual void PrintToPdf(const std::string& fileName, TPrintDone done) {
    (void)fileName;
    if (done) done(false);
  }
  // Called with the vertical scroll position whenever the page scrolls.
  using TScrolledEvent = std::function<void(double y)>;
  virtual void SetOnScrolled(TScrolledEvent handler) { (void)handler; }
};

// What a browser is used for decides its settings, which are made here and
// nowhere else.
enum class TVekBrowserContent {
  // Resource and help pages: they run as a browser runs them, but a page
  // loaded from the network cannot reach local files.
  Pages,
  // Notes written from a document's markup: no JavaScript, and nothing is
  // loaded, neither from the network nor from local files.
  Notes,
};

// A browser over Qt WebEngine whose widget is a QWebEngineView owned by parent.
std::unique_ptr<TVekBrowser> CreateBrowser(TVekBrowserContent content, QWidget* parent);

// The URL a browser is sent to for an address (see Navigate). Exposed for tests.
std::string BrowserUrl(const std::u16string& address);

// Whether a browser for content refuses a request for url made by a page at
// initiator (empty when the browser itself asked): notes take nothing but
// the written page; pages from elsewhere than this machine get no local file.
bool BrowserRefuses(TVekBrowserContent content, const std::string& url,
                    const std::string& initiator);
