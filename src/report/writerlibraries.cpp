/*
 * Loads the xlsx and GIF writing libraries' functions at run time into the typed function-pointer
 * tables XlsxFunctions and GifFunctions. Each get pairs exported symbol names with table members.
 * loadedOnce fills a table through loadLibraryFunctions only once per table type and caches it
 * together with any failure message, so later calls return the cached table or the same error.
 */
#include "report/writerlibraries.h"

#include <vector>

namespace {

// The untyped slot a resolved address goes into.
template<typename F> void (**slot(F &function))()
{
    // Treats a typed function-pointer member as an untyped slot, so one loader can store any
    // resolved address in it; the member's type has to match the exported function.
    return reinterpret_cast<void (**)()>(&function);
}

// The functions of one library, loaded the first time they are asked for
// (one library for each table type); null with the reason in *error when
// they cannot be.
template<typename Functions>
const Functions *loadedOnce(const QString &fileName, std::vector<LibraryFunction> (*slotsOf)(Functions &),
                            QString *error)
{
    // The static exists once per template instantiation, so each table type is loaded once, and
    // C++ makes its first initialisation thread-safe. A failed load is cached as well and is never
    // retried.
    static const std::pair<Functions, QString> result = [&] {
        Functions functions;
        const std::vector<LibraryFunction> wanted = slotsOf(functions);
        QString failure;
        loadLibraryFunctions(fileName, wanted, &failure);
        return std::make_pair(functions, failure);
    }();
    // A non-empty failure text makes the whole table unusable: callers get null and, when error is
    // given, the message.
    if (!result.second.isEmpty()) {
        if (error)
            *error = result.second;
        return nullptr;
    }
    return &result.first;
}

} // namespace

const XlsxFunctions *XlsxFunctions::get(QString *error)
{
    // The library file name is set at build time through KD_XLSXWRITER_LIBRARY; each pair below
    // maps a libxlsxwriter symbol to the member that receives its address.
    return loadedOnce<XlsxFunctions>(
        QStringLiteral(KD_XLSXWRITER_LIBRARY),
        [](XlsxFunctions &x) -> std::vector<LibraryFunction> {
            return {
                {"workbook_new", slot(x.workbookNew)},
                {"workbook_add_worksheet", slot(x.workbookAddWorksheet)},
                {"workbook_add_format", slot(x.workbookAddFormat)},
                {"workbook_close", slot(x.workbookClose)},
                {"worksheet_fit_to_pages", slot(x.worksheetFitToPages)},
                {"worksheet_freeze_panes", slot(x.worksheetFreezePanes)},
                {"worksheet_insert_image_buffer_opt", slot(x.worksheetInsertImageBufferOpt)},
                {"worksheet_repeat_rows", slot(x.worksheetRepeatRows)},
                {"worksheet_set_column", slot(x.worksheetSetColumn)},
                {"worksheet_set_footer", slot(x.worksheetSetFooter)},
                {"worksheet_set_margins", slot(x.worksheetSetMargins)},
                {"worksheet_set_paper", slot(x.worksheetSetPaper)},
                {"worksheet_set_portrait", slot(x.worksheetSetPortrait)},
                {"worksheet_set_row", slot(x.worksheetSetRow)},
                {"worksheet_write_blank", slot(x.worksheetWriteBlank)},
                {"worksheet_write_number", slot(x.worksheetWriteNumber)},
                {"worksheet_write_string", slot(x.worksheetWriteString)},
                {"format_set_align", slot(x.formatSetAlign)},
                {"format_set_bg_color", slot(x.formatSetBgColor)},
                {"format_set_bold", slot(x.formatSetBold)},
                {"format_set_border", slot(x.formatSetBorder)},
                {"format_set_bottom", slot(x.formatSetBottom)},
                {"format_set_bottom_color", slot(x.formatSetBottomColor)},
                {"format_set_font_color", slot(x.formatSetFontColor)},
                {"format_set_font_name", slot(x.formatSetFontName)},
                {"format_set_font_size", slot(x.formatSetFontSize)},
                {"format_set_italic", slot(x.formatSetItalic)},
                {"format_set_num_format", slot(x.formatSetNumFormat)},
                {"format_set_pattern", slot(x.formatSetPattern)},
                {"format_set_text_wrap", slot(x.formatSetTextWrap)},
                {"format_set_top", slot(x.formatSetTop)},
                {"format_set_top_color", slot(x.formatSetTopColor)},
                {"lxw_strerror", slot(x.lxwStrerror)},
            };
        },
        error);
}

const GifFunctions *GifFunctions::get(QString *error)
{
    // Same scheme for the GIF library, with its encoder and colour-map functions, and the file
    // name taken from KD_GIF_LIBRARY.
    return loadedOnce<GifFunctions>(
        QStringLiteral(KD_GIF_LIBRARY),
        [](GifFunctions &g) -> std::vector<LibraryFunction> {
            return {
                {"EGifOpen", slot(g.eGifOpen)},
                {"EGifPutScreenDesc", slot(g.eGifPutScreenDesc)},
                {"EGifPutImageDesc", slot(g.eGifPutImageDesc)},
                {"EGifPutLine", slot(g.eGifPutLine)},
                {"EGifCloseFile", slot(g.eGifCloseFile)},
                {"GifErrorString", slot(g.gifErrorString)},
                {"GifMakeMapObject", slot(g.gifMakeMapObject)},
                {"GifFreeMapObject", slot(g.gifFreeMapObject)},
                {"GifQuantizeBuffer", slot(g.gifQuantizeBuffer)},
            };
        },
        error);
}
