#pragma once
// The statements that mark items printed in the database: one for the items of each sale and one
// for those of each pre-sale ("... IN ( 4,6,9)", at most 1000 numbers a statement), run in the
// order their first item came, in one pooled transaction committed at the end. They address the rows
// the item loading read, in store 1 (kLojaImpressao), whatever the configured store.
#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

class TMarcacaoImpressos {
 public:
  // Items of the sale CAI_DATA, VEN_CONTROLE (VENDAITEM), or of the pre-sale PRV_CONTROLE
  // (PREVENDAITEM): Itens holds item numbers joined by ","; a number given twice is marked once.
  void Venda(const QDate& CAI_DATA, int VEN_CONTROLE, const QString& Itens);
  void PreVenda(const QString& PRV_CONTROLE, const QString& Itens);

  // Runs the statements (nothing at all when there is none) and answers the item numbers of those
  // that succeeded. A failed statement is logged by the data module and the others go on. Raises
  // the pool's error when no slot is free.
  QSet<int> Gravar() const;

 private:
  struct Comando {
    QString inicio;  // the statement up to its item list
    QStringList itens;
    QSet<QString> vistos;
  };
  void Acrescentar(const QString& inicio, const QString& itens);

  std::vector<Comando> comandos_;
};
