#include "ui/qt/detail/printing.hpp"

#include <QImage>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace sombrelk {
namespace {

constexpr int page_resolution = 300;  ///< dots per inch of the page images

QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

struct document {
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QPainter> painter;
  surface_id page = surface_id::none;
  int pages = 0;
};

class qt_printing final : public print_backend {
 public:
  explicit qt_printing(drawing_backend& drawing) : drawing_(drawing) {}

  std::vector<std::string> printers() override {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
    return names;
  }

  std::string default_printer() override { return QPrinterInfo::defaultPrinterName().toStdString(); }

  document_id begin_document(std::string_view printer_name, std::string_view title,
                             std::string_view pdf_path) override {
    document made;
    made.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (pdf_path.empty()) {
      if (!QPrinterInfo::printerInfo(qtext(printer_name)).isNull())
        made.printer->setPrinterName(qtext(printer_name));
      else
        return document_id::none;
    } else {
      made.printer->setOutputFormat(QPrinter::PdfFormat);
      made.printer->setOutputFileName(qtext(pdf_path));
    }
    made.printer->setResolution(page_resolution);
    made.printer->setPageSize(QPageSize(QPageSize::A4));
    made.printer->setDocName(qtext(title));
    if (!made.printer->isValid()) return document_id::none;
    const auto id = static_cast<document_id>(++last_id_);
    documents_[id] = std::move(made);
    return id;
  }

  printer_page page_size(document_id id) override {
    const auto* found = find(id);
    if (!found) return {};
    const QRect area = found->printer->pageLayout().paintRectPixels(found->printer->resolution());
    return {.width_px = area.width(),
            .height_px = area.height(),
            .dpi_x = found->printer->resolution(),
            .dpi_y = found->printer->resolution()};
  }

  surface_id begin_page(document_id id) override {
    auto* found = find(id);
    if (!found) return surface_id::none;
    const printer_page size = page_size(id);
    found->page = drawing_.create_surface(size.width_px, size.height_px);
    return found->page;
  }

  bool end_page(document_id id) override {
    auto* found = find(id);
    if (!found || found->page == surface_id::none) return false;
    // The page image comes back from the surface by way of a file: the drawing backend gives out no pixels in bulk.
    QTemporaryFile image_file(QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/page-XXXXXX.png");
    bool printed = image_file.open();
    image_file.close();
    printed = printed && drawing_.save_png(found->page, image_file.fileName().toStdString());
    drawing_.destroy_surface(std::exchange(found->page, surface_id::none));
    const QImage image(image_file.fileName());
    if (!printed || image.isNull()) return false;
    if (found->pages++ == 0) {
      found->painter = std::make_unique<QPainter>();
      if (!found->painter->begin(found->printer.get())) return false;
    } else if (!found->printer->newPage()) {
      return false;
    }
    found->painter->drawImage(QPoint(0, 0), image);
    return true;
  }

  bool end_document(document_id id) override {
    auto* found = find(id);
    if (!found) return false;
    // A document without pages still makes its (empty) file.
    const bool ended = found->painter ? found->painter->end() : QPainter(found->printer.get()).end();
    documents_.erase(id);
    return ended;
  }

  void abort_document(document_id id) override {
    auto* found = find(id);
    if (!found) return;
    if (found->page != surface_id::none) drawing_.destroy_surface(found->page);
    if (found->painter && found->painter->isActive()) found->printer->abort();
    documents_.erase(id);
  }

  std::optional<std::string> choose_printer(window_id, std::string_view current) override {
    QPrinter printer;
    if (!current.empty()) printer.setPrinterName(qtext(current));
    QPrintDialog dialog(&printer);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return printer.printerName().toStdString();
  }

  int printer_resolution(std::string_view name) override {
    if (QPrinterInfo::printerInfo(qtext(name)).isNull()) return -1;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(qtext(name));
    return printer.isValid() ? printer.resolution() : -1;
  }

  std::optional<std::array<int, 4>> page_setup(window_id, std::string_view name, std::array<int, 4> margins) override {
    constexpr double hundredths_per_millimetre = 100.0;
    QPrinter printer;
    if (!QPrinterInfo::printerInfo(qtext(name)).isNull()) printer.setPrinterName(qtext(name));
    printer.setPageMargins(QMarginsF(margins[0] / hundredths_per_millimetre, margins[1] / hundredths_per_millimetre,
                                     margins[2] / hundredths_per_millimetre, margins[3] / hundredths_per_millimetre),
                           QPageLayout::Millimeter);
    QPageSetupDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QMarginsF chosen = printer.pageLayout().margins(QPageLayout::Millimeter);
    const auto hundredths = [](double millimetres) {
      return static_cast<int>(std::lround(millimetres * hundredths_per_millimetre));
    };
    return std::array<int, 4>{hundredths(chosen.left()), hundredths(chosen.top()), hundredths(chosen.right()),
                              hundredths(chosen.bottom())};
  }

 private:
  document* find(document_id id) {
    const auto found = documents_.find(id);
    return found == documents_.end() ? nullptr : &found->second;
  }

  drawing_backend& drawing_;
  std::map<document_id, document> documents_;
  std::uint64_t last_id_ = 0;
};

}  // namespace

std::unique_ptr<print_backend> make_qt_printing(drawing_backend& drawing) {
  return std::make_unique<qt_printing>(drawing);
}

}  // namespace sombrelk
