<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>ParameterValue</name>
    <message>
        <source>nothing</source>
        <translation>пустое значение</translation>
    </message>
    <message>
        <source>a boolean</source>
        <translation>логическое значение</translation>
    </message>
    <message>
        <source>an integer</source>
        <translation>целое число</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>число</translation>
    </message>
    <message>
        <source>a text</source>
        <translation>текст</translation>
    </message>
    <message>
        <source>a date and time</source>
        <translation>дата и время</translation>
    </message>
    <message>
        <source>a list of booleans</source>
        <translation>список логических значений</translation>
    </message>
    <message>
        <source>a list of integers</source>
        <translation>список целых чисел</translation>
    </message>
    <message>
        <source>a list of numbers</source>
        <translation>список чисел</translation>
    </message>
    <message>
        <source>a picture array</source>
        <translation>массив изображения</translation>
    </message>
    <message>
        <source>an integer or nothing</source>
        <translation>целое число или пустое значение</translation>
    </message>
    <message>
        <source>an alert status from 0 to 4</source>
        <translation>статус тревоги от 0 до 4</translation>
    </message>
    <message>
        <source>Parameter &quot;%1&quot; expects %2, not %3</source>
        <translation>Параметр «%1»: нужно «%2», а передано «%3»</translation>
    </message>
    <message>
        <source>Parameter &quot;%1&quot; expects %2 values, not %3</source>
        <translation>Параметр «%1»: нужно значений: %2, а передано: %3</translation>
    </message>
    <message>
        <source>Parameter &quot;%1&quot;: the value %2 is out of range</source>
        <translation>Параметр «%1»: значение %2 вне допустимого диапазона</translation>
    </message>
</context>
</TS>
