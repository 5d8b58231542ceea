#pragma once
// The printer settings record and the look-ups that fill it.
#include <QString>
#include <cstdint>

// Settings of one printer. Command fields hold the decoded control characters (ConverterComandos).
struct tImpressora {
  QString Porta;                  // port text (platform/destino_porta.h)
  QString Termica;                // "S" for a thermal printer
  std::int16_t TipoColuna = 0;    // 1 = 40 columns, else 48
  std::int16_t ColunaComprimida = 0;
  QString Gaveta;                 // cash-drawer command; no look-up fills it
  QString CMDGuilhotina;          // paper cut
  QString AExpandido;             // expanded print on
  QString DExpandido;             // expanded print off
  QString ExpandLinha;            // "S": the expanded-on command starts every line (as stored)
  QString ANegrito;               // bold on
  QString DNegrito;               // bold off
  QString AComprimido;            // condensed print on
  QString DComprimido;            // condensed print off
  std::int16_t AjusteBobina = 0;  // empty lines fed to adjust the paper roll
  std::int16_t Verificacao = 0;   // 1 = ask the readiness check before opening the port
  bool ImpWindows = false;
  QString ImpArquivo;             // the report's file name (report look-up only)
  bool ImpPreview = false;        // report look-up only
  QString Beep;
  bool ImpressoraSelecionada = false;  // a printer is assigned to the report for this terminal
};

// The printed width of a printer: 40 columns when TipoColuna is 1, else 48.
int LarguraImpressora(const tImpressora& Imp);

// Decodes a stored control sequence: decimal character codes separated by commas ("27,69" is ESC E),
// each code taken by its low 8 bits and given as the character of that Windows-1252 byte, so that it
// reaches the printer as that byte; an empty text gives an empty text and a trailing comma is
// harmless. Raises ErroConversao (platform/erro_conversao.h) for a piece that is not a whole number
// (an empty piece between commas, a leading comma, blanks, other characters).
QString ConverterComandos(const QString& Codigos);
