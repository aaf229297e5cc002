<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT">
<context>
    <name>AboutBox</name>
    <message>
        <source>Audelo Version 1.0</source>
        <translation>Audelo versão 1.0</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Audelo is free software under the GNU General Public License, version 3 or any later version (GPL-3.0-or-later).</source>
        <translation>O Audelo é software livre sob a GNU General Public License, versão 3 ou posterior (GPL-3.0-or-later).</translation>
    </message>
    <message>
        <source>Under that licence everyone may:</source>
        <translation>Nos termos dessa licença, todos podem:</translation>
    </message>
    <message>
        <source>1) run, study, copy and share the program;</source>
        <translation>1) usar, estudar, copiar e partilhar o programa;</translation>
    </message>
    <message>
        <source>2) change it and pass on changed copies, with their source code, under the same licence.</source>
        <translation>2) alterá-lo e passar cópias alteradas, com o código-fonte, sob a mesma licença.</translation>
    </message>
    <message>
        <source>The full text of the licence: https://www.gnu.org/licenses/gpl-3.0.html</source>
        <translation>O texto completo da licença: https://www.gnu.org/licenses/gpl-3.0.html</translation>
    </message>
    <message>
        <source>Audelo comes with ABSOLUTELY NO WARRANTY, to the extent permitted by law; the authors are not liable for any damages arising from its use.</source>
        <translation>O Audelo é fornecido SEM QUALQUER GARANTIA, na medida permitida por lei; os autores não respondem por danos resultantes do seu uso.</translation>
    </message>
    <message>
        <source>Contact: audelo@corvane.example</source>
        <translation>Contacto: audelo@corvane.example</translation>
    </message>
    <message>
        <source>About Audelo</source>
        <translation>Sobre o Audelo</translation>
    </message>
</context>
<context>
    <name>AnswerKeys</name>
    <message>
        <source>Keys: A S D F G H J choose Do to Si, W E T Y U the sharps; then 1-6 answer with that sub-step. Backspace drops the tone, N starts, R plays the question again.</source>
        <translation>Teclas: A S D F G H J escolhem Do a Si, W E T Y U os sustenidos; depois 1-6 respondem com essa subdivisão. Retrocesso larga o tom, N começa, R toca outra vez a pergunta.</translation>
    </message>
</context>
<context>
    <name>CAurisDlg</name>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Score (Rights/Total)</source>
        <translation>Pontuação (Certas/Total)</translation>
    </message>
    <message>
        <source>Tone group %1</source>
        <translation>Grupo de tons %1</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desligado</translation>
    </message>
    <message>
        <source>1.5 s</source>
        <translation>1,5 s</translation>
    </message>
    <message>
        <source>2 s</source>
        <translation>2 s</translation>
    </message>
    <message>
        <source>3 s</source>
        <translation>3 s</translation>
    </message>
    <message>
        <source>5 s</source>
        <translation>5 s</translation>
    </message>
    <message>
        <source>Answer time</source>
        <translation>Tempo de resposta</translation>
    </message>
</context>
<context>
    <name>CDialog</name>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fechar</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Audelo Help</source>
        <translation>Ajuda do Audelo</translation>
    </message>
    <message>
        <source>help.html</source>
        <extracomment>The file name of the help page written in this language, among the program&apos;s resources (res/audelo.qrc).</extracomment>
        <translation>help_pt.html</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Help...</source>
        <translation>Ajuda...</translation>
    </message>
    <message>
        <source>Tone Selection</source>
        <translation>Escolha de tons</translation>
    </message>
    <message>
        <source>Frequency Options</source>
        <translation>Opções de frequência</translation>
    </message>
    <message>
        <source>Program Options</source>
        <translation>Opções do programa</translation>
    </message>
    <message>
        <source>Score (Rights/Total)</source>
        <translation>Pontuação (Certas/Total)</translation>
    </message>
    <message>
        <source>&amp;About Audelo...</source>
        <translation>&amp;Sobre o Audelo...</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Audelo - Warning</source>
        <translation>Audelo - Aviso</translation>
    </message>
</context>
</TS>
