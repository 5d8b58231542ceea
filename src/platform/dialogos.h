#pragma once
// Message boxes. The program's window shell installs a Qt face; tests install a recording double.
// Until one is installed, boxes are written to standard error and answered with their default.
#include <QString>

enum class TipoDialogo { Aviso, Erro, Informacao, Confirmacao };

enum class BotoesDialogo { Ok, SimNao, OkCancelar };

enum class RespostaDialogo { Ok, Sim, Nao, Cancelar };

class Dialogos {
 public:
  virtual ~Dialogos() = default;
  // Shows a box and waits for its answer. Called on the main thread.
  virtual RespostaDialogo Perguntar(TipoDialogo tipo, BotoesDialogo botoes, const QString& texto,
                                    const QString& titulo) = 0;
  // Shows a box with only an OK button; from a worker thread it is handed to the main thread and
  // the caller does not wait for it.
  virtual void Avisar(TipoDialogo tipo, const QString& texto, const QString& titulo) = 0;
};

// The installed face, never null.
Dialogos& DialogosAtuais();
// Installs a face (null puts the standard-error fallback back). The caller keeps ownership.
void DefinirDialogos(Dialogos* dialogos);
