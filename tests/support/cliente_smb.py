#!/usr/bin/python3
# A client of an SMB share for the tests and the benches, through the Samba client library (Debian's
# python3-smbc): the way the points of sale and the handhelds' service reach the request folder.
# It takes one command a line on its standard input and answers one line on its output:
#   gravar NAME HEX               makes NAME (create, write, close); "ok"
#   devagar NAME HEX1 HEX2 MS     one open: writes HEX1, waits MS ms, writes HEX2, closes; "ok"
#   esperar NAME MS               waits up to MS ms for NAME, reads and deletes it; "ok HEX" or "nada"
#   sumir NAME MS                 waits up to MS ms for NAME to be gone; "ok" or "nada"
#   pedir NAME HEX REPLY MS       gravar NAME, then esperar REPLY; "ok HEX MICROSECONDS" (from the
#                                 create of NAME to REPLY read back) or "nada"
# Any failure answers "erro <text>". Names lie in the folder of the URL given; bytes go as hex (an
# empty text is "-").
#   cliente_smb.py smb://127.0.0.1:PORT/SHARE/FOLDER/     (login and password: QUORIN_SMB_LOGIN,
#                                                          QUORIN_SMB_SENHA)
import os
import sys
import time

import smbc

base = sys.argv[1]
login = os.environ["QUORIN_SMB_LOGIN"]
senha = os.environ["QUORIN_SMB_SENHA"]
contexto = smbc.Context(auth_fn=lambda servidor, compartilhamento, grupo, usuario, s: ("WORKGROUP", login, senha))
PAUSA = 0.0005  # between two looks for a reply


def bytes_de(texto):
    return b"" if texto == "-" else bytes.fromhex(texto)


def hexa(dados):
    return dados.hex() if dados else "-"


def gravar(nome, dados):
    arquivo = contexto.open(base + nome, os.O_CREAT | os.O_WRONLY | os.O_TRUNC)
    if dados:
        arquivo.write(dados)
    arquivo.close()


def devagar(nome, primeiro, segundo, ms):
    arquivo = contexto.open(base + nome, os.O_CREAT | os.O_WRONLY | os.O_TRUNC)
    arquivo.write(primeiro)
    time.sleep(ms / 1000)
    arquivo.write(segundo)
    arquivo.close()


def esperar(nome, ms):
    fim = time.monotonic() + ms / 1000
    while True:
        try:
            arquivo = contexto.open(base + nome, os.O_RDONLY)
        except smbc.NoEntryError:
            if time.monotonic() > fim:
                return None
            time.sleep(PAUSA)
            continue
        dados = arquivo.read()
        arquivo.close()
        contexto.unlink(base + nome)
        return dados


def sumir(nome, ms):
    fim = time.monotonic() + ms / 1000
    while time.monotonic() <= fim:
        try:
            contexto.stat(base + nome)
        except smbc.NoEntryError:
            return True
        time.sleep(PAUSA)
    return False


def responder(partes):
    comando = partes[0]
    if comando == "gravar":
        gravar(partes[1], bytes_de(partes[2]))
        return "ok"
    if comando == "devagar":
        devagar(partes[1], bytes_de(partes[2]), bytes_de(partes[3]), int(partes[4]))
        return "ok"
    if comando == "esperar":
        dados = esperar(partes[1], int(partes[2]))
        return "nada" if dados is None else "ok " + hexa(dados)
    if comando == "sumir":
        return "ok" if sumir(partes[1], int(partes[2])) else "nada"
    if comando == "pedir":
        inicio = time.monotonic_ns()
        gravar(partes[1], bytes_de(partes[2]))
        dados = esperar(partes[3], int(partes[4]))
        micros = (time.monotonic_ns() - inicio) // 1000
        return "nada" if dados is None else "ok %s %d" % (hexa(dados), micros)
    return "erro comando desconhecido: " + comando


for linha in sys.stdin:
    partes = linha.split()
    if not partes:
        continue
    try:
        resposta = responder(partes)
    except Exception as erro:  # the test reads the failure as the command's answer
        resposta = "erro " + " ".join(str(erro).split())
    sys.stdout.write(resposta + "\n")
    sys.stdout.flush()
