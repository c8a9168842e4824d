#pragma once

// The libraries the Excel and GIF writers call, loaded when an export first
// needs one: most sessions export neither, and linking them (with the crypto
// library the Excel writer pulls in) would load them before the first window.
// Each is loaded once; a library that is missing or lacks a function gives a
// message that names it, and the export fails with it.

#include "report/libraryloader.h"

#include <QString>

#include <gif_lib.h>
#include <xlsxwriter.h>

struct XlsxFunctions {
    decltype(&::workbook_new) workbookNew = nullptr;
    decltype(&::workbook_add_worksheet) workbookAddWorksheet = nullptr;
    decltype(&::workbook_add_format) workbookAddFormat = nullptr;
    decltype(&::workbook_close) workbookClose = nullptr;
    decltype(&::worksheet_fit_to_pages) worksheetFitToPages = nullptr;
    decltype(&::worksheet_freeze_panes) worksheetFreezePanes = nullptr;
    decltype(&::worksheet_insert_image_buffer_opt) worksheetInsertImageBufferOpt = nullptr;
    decltype(&::worksheet_repeat_rows) worksheetRepeatRows = nullptr;
    decltype(&::worksheet_set_column) worksheetSetColumn = nullptr;
    decltype(&::worksheet_set_footer) worksheetSetFooter = nullptr;
    decltype(&::worksheet_set_margins) worksheetSetMargins = nullptr;
    decltype(&::worksheet_set_paper) worksheetSetPaper = nullptr;
    decltype(&::worksheet_set_portrait) worksheetSetPortrait = nullptr;
    decltype(&::worksheet_set_row) worksheetSetRow = nullptr;
    decltype(&::worksheet_write_blank) worksheetWriteBlank = nullptr;
    decltype(&::worksheet_write_number) worksheetWriteNumber = nullptr;
    decltype(&::worksheet_write_string) worksheetWriteString = nullptr;
    decltype(&::format_set_align) formatSetAlign = nullptr;
    decltype(&::format_set_bg_color) formatSetBgColor = nullptr;
    decltype(&::format_set_bold) formatSetBold = nullptr;
    decltype(&::format_set_border) formatSetBorder = nullptr;
    decltype(&::format_set_bottom) formatSetBottom = nullptr;
    decltype(&::format_set_bottom_color) formatSetBottomColor = nullptr;
    decltype(&::format_set_font_color) formatSetFontColor = nullptr;
    decltype(&::format_set_font_name) formatSetFontName = nullptr;
    decltype(&::format_set_font_size) formatSetFontSize = nullptr;
    decltype(&::format_set_italic) formatSetItalic = nullptr;
    decltype(&::format_set_num_format) formatSetNumFormat = nullptr;
    decltype(&::format_set_pattern) formatSetPattern = nullptr;
    decltype(&::format_set_text_wrap) formatSetTextWrap = nullptr;
    decltype(&::format_set_top) formatSetTop = nullptr;
    decltype(&::format_set_top_color) formatSetTopColor = nullptr;
    decltype(&::lxw_strerror) lxwStrerror = nullptr;

    // The loaded functions, or null with the reason in *error.
    static const XlsxFunctions *get(QString *error);
};

struct GifFunctions {
    decltype(&::EGifOpen) eGifOpen = nullptr;
    decltype(&::EGifPutScreenDesc) eGifPutScreenDesc = nullptr;
    decltype(&::EGifPutImageDesc) eGifPutImageDesc = nullptr;
    decltype(&::EGifPutLine) eGifPutLine = nullptr;
    decltype(&::EGifCloseFile) eGifCloseFile = nullptr;
    decltype(&::GifErrorString) gifErrorString = nullptr;
    decltype(&::GifMakeMapObject) gifMakeMapObject = nullptr;
    decltype(&::GifFreeMapObject) gifFreeMapObject = nullptr;
    decltype(&::GifQuantizeBuffer) gifQuantizeBuffer = nullptr;

    static const GifFunctions *get(QString *error);
};
